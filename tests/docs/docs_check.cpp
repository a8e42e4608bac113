/*
 * Checks developer Markdown pages against the source tree. SourceTree reads every .h and .cpp
 * under the listed folders into memory, leaving out tests/docs/, and records the name of every
 * file in the repository outside .git and build folders. PageChecker walks one page line by line:
 * fenced or indented lines only get their path-like words checked, while other lines have their
 * code spans, links and table rows checked. Each finding is tagged with the page and line.
 * checkPage builds a fresh SourceTree on each call; the other two entry points scan the sources
 * for the GuardedStep enumerators and for uncommented short upper-case declarations.
 */
#include "docs/docs_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace quillon::docs_check {
namespace {

namespace fs = std::filesystem;

// Where names are looked up: the C++ of the project. This folder is left
// out, since its own cases name things that do not exist on purpose.
constexpr std::string_view kSourceFolders[] = {"src",   "tools", "tests",
                                               "bench", "fuzz",  "packaging"};
constexpr std::string_view kOwnFolder = "tests/docs/";
constexpr std::string_view kFence = "```";

// An unopenable file leaves the stream empty, so a missing file reads as "". run() relies on this
// to report a missing page as "missing or empty".
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// getline drops each newline, and a final newline adds no empty line, so index i is page line i +
// 1.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool isCppSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp";
}

// Build folders and the repository itself hold nothing the pages may name.
bool isSkippedTopLevel(const fs::path& relative) {
  // Only the first path component is examined, so "build/tools/quillon-tool" or "build-release/x"
  // is skipped however deep it goes.
  const std::string first = relative.begin()->string();
  return first == ".git" || first.starts_with("build");
}

bool isIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// `name` in `text` with no identifier character right before it, followed by
// `after` (an opening parenthesis for a call), or by no identifier character.
bool mentions(const std::string& text, const std::string& name, bool asCall) {
  // For a call, the search is for "name(", so the "(" already ends the match. For a plain name,
  // the character after must not continue an identifier: "present" is rejected inside "represent"
  // by the check before it and inside "presentation" by the check after it.
  const std::string wanted = asCall ? name + "(" : name;
  for (std::size_t at = text.find(wanted); at != std::string::npos;
       at = text.find(wanted, at + 1)) {
    if (at > 0 && isIdentifierCharacter(text[at - 1])) continue;
    const std::size_t end = at + wanted.size();
    if (!asCall && end < text.size() && isIdentifierCharacter(text[end])) continue;
    return true;
  }
  return false;
}

struct SourceTree {
  fs::path root;
  std::map<std::string, std::string> sources;  // generic relative path -> text
  std::set<std::string> fileNames;             // every file's name, anywhere

  // Paths are stored in generic form, so the starts_with test against "tests/docs/" holds on every
  // platform. Leaving out this folder keeps its own test cases, which name things that do not
  // exist, from counting as mentions.
  explicit SourceTree(fs::path rootFolder) : root(std::move(rootFolder)) {
    for (const std::string_view folder : kSourceFolders) {
      const fs::path top = root / folder;
      if (!fs::is_directory(top)) continue;
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
        if (!entry.is_regular_file() || !isCppSource(entry.path())) continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (relative.starts_with(kOwnFolder)) continue;
        sources[relative] = fileText(entry.path());
      }
    }
    // This second pass covers the whole repository for bare file names. At depth 0 it prunes .git
    // and build* with disable_recursion_pending, so their contents are never visited.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
      if (it.depth() == 0 && isSkippedTopLevel(fs::relative(it->path(), root))) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file()) fileNames.insert(it->path().filename().string());
    }
  }

  // The first file that mentions the name is enough; a member and its qualifiers may be found in
  // different files.
  bool anySourceMentions(const std::string& name, bool asCall) const {
    for (const auto& [path, text] : sources) {
      if (mentions(text, name, asCall)) return true;
    }
    return false;
  }
};

// A name in code: `function()`, `Type::member()` or `Type::Name`, split into
// its qualifiers and its last part.
struct CodeName {
  std::vector<std::string> qualifiers;
  std::string member;
  bool call = false;
  bool found = true;  // somewhere in the sources
};

std::optional<CodeName> codeNameOf(const std::string& span) {
  // kFunction needs empty trailing parentheses and allows any qualifiers, including "~" for
  // destructors. kQualified needs at least one upper-case qualifier and no parentheses, so
  // lower-case spans such as `std::vector` are not taken as names. For example,
  // "Window::present()" gives qualifiers {"Window"}, member "present" and call=true.
  static const std::regex kFunction(R"(^((?:~?[A-Za-z_]\w*::)*)(~?[A-Za-z_]\w*)\(\)$)");
  static const std::regex kQualified(R"(^((?:[A-Z]\w*::)+)([A-Za-z_]\w*)$)");
  std::smatch match;
  CodeName name;
  if (std::regex_match(span, match, kFunction)) {
    name.call = true;
  } else if (!std::regex_match(span, match, kQualified)) {
    return std::nullopt;
  }
  name.member = match[2].str();
  std::string qualifiers = match[1].str();
  // Each pass splits off the text before the first "::" and erases it with the separator, so
  // "A::B::" becomes {"A", "B"}.
  for (std::size_t at = qualifiers.find("::"); at != std::string::npos;
       at = qualifiers.find("::")) {
    name.qualifiers.push_back(qualifiers.substr(0, at));
    qualifiers.erase(0, at + 2);
  }
  return name;
}

std::string spelled(const CodeName& name) {
  std::string text;
  for (const std::string& qualifier : name.qualifiers) text += qualifier + "::";
  return text + name.member + (name.call ? "()" : "");
}

// The member and each qualifier are looked up separately, not as one spelling, so a file holding
// `struct Window { void present(); }` has Window::present().
bool textHas(const std::string& text, const CodeName& name) {
  if (!mentions(text, name.member, name.call)) return false;
  for (const std::string& qualifier : name.qualifiers) {
    if (!mentions(text, qualifier, false)) return false;
  }
  return true;
}

// A word that names a path of the project: letters, digits and ._+-/ only,
// with a slash, relative, and not a build output.
bool isProjectPath(const std::string& word) {
  // The character class leaves out spaces, "*" and "<>", so globs and <placeholders> never match.
  // A path with no slash is not a path here, so `queue.cpp` falls to isBareFileName instead.
  static const std::regex kPath(R"(^[A-Za-z0-9_.+-]+(/[A-Za-z0-9_.+-]+)*/?$)");
  if (word.find('/') == std::string::npos || !std::regex_match(word, kPath)) return false;
  if (word.starts_with("..") || word.starts_with("-")) return false;
  return !isSkippedTopLevel(fs::path(word));
}

// A bare file name such as front_end.h or .clang-format.
bool isBareFileName(const std::string& word) {
  // "<name>.actual.png" fails at its "<", so a placeholder file name is never reported.
  static const std::regex kFile(
      R"(^([A-Za-z0-9_+-][A-Za-z0-9_.+-]*\.(h|cpp|cmake|sh|md|txt|png|py|json|supp)|\.clang-[a-z]+)$)");
  return std::regex_match(word, kFile);
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    const std::size_t first = word.find_first_not_of("\"'([{,;");
    const std::size_t last = word.find_last_not_of("\"')]},;:.");
    if (first == std::string::npos || last == std::string::npos || last < first) continue;
    words.push_back(word.substr(first, last - first + 1));
  }
  return words;
}

class PageChecker {
 public:
  PageChecker(const SourceTree& tree, std::string page) : tree_(tree), page_(std::move(page)) {}

  // Lines whose first non-space text is ``` toggle the code state and are not checked themselves.
  // line_ is set before any check so that report() tags each finding with the right line.
  std::vector<std::string> run() {
    const std::vector<std::string> lines = linesOf(fileText(tree_.root / page_));
    if (lines.empty()) {
      return {page_ + ": the page is missing or empty"};
    }
    bool inCode = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i) + 1;
      const std::string& line = lines[i];
      // The npos test guards the substr on blank or all-space lines, which would otherwise throw.
      if (line.find_first_not_of(' ') != std::string::npos &&
          std::string_view(line).substr(line.find_first_not_of(' ')).starts_with(kFence)) {
        inCode = !inCode;
        continue;
      }
      // A fenced block, or an indented one (four spaces or a tab).
      if (inCode || line.starts_with("    ") || line.starts_with("\t")) {
        checkPathWords(line);
      } else {
        checkProse(line);
      }
    }
    return findings_;
  }

 private:
  void report(const std::string& what) {
    findings_.push_back(page_ + ":" + std::to_string(line_) + ": " + what);
  }

  void checkPath(const std::string& path) {
    if (!fs::exists(tree_.root / path)) report("no file or folder " + path);
  }

  void checkPathWords(const std::string& text) {
    for (const std::string& word : wordsOf(text)) {
      if (isProjectPath(word)) checkPath(word);
    }
  }

  // Span branches are tried in order: a code name; a span with spaces, such as `cmake -P
  // src/core/none.cmake`, whose words are each checked as paths; a single project path; and last a
  // bare file name looked up anywhere in the tree.
  void checkProse(const std::string& line) {
    static const std::regex kSpan("`([^`]+)`");
    static const std::regex kLink(R"(\]\(([^)\s]+)\))");
    std::vector<std::string> rowFiles;
    std::vector<CodeName> rowNames;
    for (std::sregex_iterator it(line.begin(), line.end(), kSpan), end; it != end; ++it) {
      const std::string span = (*it)[1].str();
      if (std::optional<CodeName> name = codeNameOf(span)) {
        // A name is recorded in rowNames even when it is not found. checkRow then skips it, so it
        // is reported only once.
        name->found =
            tree_.anySourceMentions(name->member, name->call) &&
            std::all_of(name->qualifiers.begin(), name->qualifiers.end(),
                        [&](const std::string& q) { return tree_.anySourceMentions(q, false); });
        if (!name->found) report(spelled(*name) + " is not found in the sources");
        rowNames.push_back(*name);
      } else if (span.find(' ') != std::string::npos) {
        checkPathWords(span);
      } else if (isProjectPath(span)) {
        checkPath(span);
        // Only existing source files count toward the row's file, so a row naming a missing file
        // is not checked against it.
        if (isCppSource(span) && fs::is_regular_file(tree_.root / span)) rowFiles.push_back(span);
      } else if (isBareFileName(span) && !tree_.fileNames.contains(span)) {
        report("no file named " + span + " in the tree");
      }
    }
    for (std::sregex_iterator it(line.begin(), line.end(), kLink), end; it != end; ++it) {
      checkLink((*it)[1].str());
    }
    // Header and separator rows hold no spans, so they reach checkRow with nothing to check.
    if (line.starts_with("|")) checkRow(rowFiles, rowNames);
  }

  // URLs and mailto targets are skipped, and the fragment is cut off. A bare "#anchor" becomes
  // empty and is skipped. Other targets are resolved from the page's folder, not from the root.
  void checkLink(std::string target) {
    if (target.find("://") != std::string::npos || target.starts_with("mailto:")) return;
    target = target.substr(0, target.find('#'));
    if (target.empty()) return;
    if (!fs::exists((tree_.root / page_).parent_path() / target)) {
      report("link to " + target + ": no such file");
    }
  }

  // A row that names one source file says that its functions are there.
  void checkRow(std::vector<std::string> files, const std::vector<CodeName>& names) {
    // Duplicates are removed first, so a row naming one file twice still counts as one file. A row
    // naming two distinct files, like the "both" row, is skipped.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    if (files.size() != 1) return;
    const std::string text = fileText(tree_.root / files.front());
    for (const CodeName& name : names) {
      if (name.found && !textHas(text, name)) {
        report(spelled(name) + " is not in " + files.front() + ", the file its row names");
      }
    }
  }

  // This is a reference: the SourceTree must outlive the checker, as it does in checkPage, where
  // both live for the one call to run().
  const SourceTree& tree_;
  std::string page_;
  int line_ = 0;
  std::vector<std::string> findings_;
};

}  // namespace

std::vector<std::string> checkPage(const fs::path& root, const std::string& page) {
  const SourceTree tree(root);
  return PageChecker(tree, page).run();
}

// The first source in path order whose text has the enum is used, and its result is returned at
// once. "[^}]*" captures up to the first closing brace.
std::vector<std::string> unnamedGuardedSteps(const fs::path& root, const std::string& page) {
  static const std::regex kEnum(R"(enum class GuardedStep\s*\{([^}]*)\})");
  const SourceTree tree(root);
  for (const auto& [path, text] : tree.sources) {
    std::smatch match;
    if (!std::regex_search(text, match, kEnum)) continue;
    const std::string pageText = fileText(root / page);
    std::vector<std::string> unnamed;
    for (const std::string& line : linesOf(match[1].str())) {
      // Trailing comments are cut before identifiers are taken, so "// at start-up" adds no step.
      // mentions() rejects "GuardedStep::OpenPageFileSlot" as a naming of OpenPageFile because "S"
      // follows it.
      const std::string code = line.substr(0, line.find("//"));
      static const std::regex kEnumerator(R"(\b([A-Za-z_]\w*)\b)");
      for (std::sregex_iterator it(code.begin(), code.end(), kEnumerator), end; it != end; ++it) {
        const std::string name = "GuardedStep::" + (*it)[1].str();
        if (!mentions(pageText, name, false)) {
          std::ostringstream finding;
          finding << page << ": " << name << " (" << path << ") is not named";
          unnamed.push_back(finding.str());
        }
      }
    }
    return unnamed;
  }
  return {"no enum class GuardedStep in the sources"};
}

// A match needs an upper-case name of one to four characters after a type, followed by "=" (but
// not "=="), "{" or ";". So `int32_t kLimit` and a parameter `L)` never match, and lines
// containing "return" are skipped outright.
std::vector<std::string> uncommentedShortNames(const fs::path& root) {
  // A declaration of one to four upper-case letters and digits, starting
  // with a letter: `int32_t PL = 0;`, `std::array<...> CMAI{};`.
  static const std::regex kShortName(
      R"(^\s*(?:inline\s+|static\s+|constexpr\s+|const\s+)*[A-Za-z_][\w:<>, +]*[\s>&*]([A-Z][A-Z0-9]{0,3})\s*(=[^=]|\{|;))");
  std::vector<std::string> findings;
  const fs::path src = root / "src";
  if (!fs::is_directory(src)) return {"no src folder in " + root.string()};
  std::vector<fs::path> headers;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    if (entry.is_regular_file() && entry.path().extension() == ".h") headers.push_back(entry);
  }
  // Headers are sorted because directory iteration order is unspecified, which keeps the order of
  // findings stable.
  std::sort(headers.begin(), headers.end());
  for (const fs::path& header : headers) {
    const std::vector<std::string> lines = linesOf(fileText(header));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const std::size_t comment = line.find("//");
      const std::string code = line.substr(0, comment);
      std::smatch match;
      if (code.find("return") != std::string::npos || !std::regex_search(code, match, kShortName)) {
        continue;
      }
      // Any "//" on the line counts as the comment; code holds only the text before it, so the
      // name must come first.
      if (comment == std::string::npos) {
        findings.push_back(fs::relative(header, root).generic_string() + ":" +
                           std::to_string(i + 1) + ": " + match[1].str() +
                           " has no comment saying what it means");
      }
    }
  }
  return findings;
}

}  // namespace quillon::docs_check
