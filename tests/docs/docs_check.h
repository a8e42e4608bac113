#pragma once
// Holds the developers' pages to the code: every file, folder and function a
// page names must exist, a table row that names one source file must name
// only functions found in it, and the rules the pages state must hold in the
// sources. Each finding reads "page:line: what is wrong".
#include <filesystem>
#include <string>
#include <vector>

namespace quillon::docs_check {

// What a page names, checked against the tree at `root`:
// - `path/file.ext` and `path/folder/` in code spans and in code blocks, and
//   the targets of Markdown links, must exist (a path is taken from the
//   project's root, a link from the page's folder; build outputs, absolute
//   paths, globs and <placeholders> are not names);
// - a bare `file.ext` must exist somewhere in the tree;
// - `functionName()` and `Class::member()` must be called or defined in a
//   C++ source, and `Type::Name` must be found there too;
// - in a table row that names exactly one source file (.h or .cpp), every
//   function and `Type::Name` of the row must be found in that file.
std::vector<std::string> checkPage(const std::filesystem::path& root, const std::string& page);

// The enumerators of `enum class GuardedStep` that `page` does not name as
// GuardedStep::Name: the page that says where each step is raised must name
// every one.
std::vector<std::string> unnamedGuardedSteps(const std::filesystem::path& root,
                                             const std::string& page);

// Short upper-case names (PL, GRAI, XX ...) declared in the headers under
// src/ without a comment on their line saying what they mean.
std::vector<std::string> uncommentedShortNames(const std::filesystem::path& root);

}  // namespace quillon::docs_check
