#pragma once
// The characters keys with Ctrl (and Enter, Tab, Backspace, Escape) give, as
// the window's keyboard hands them to the key queue; every front end that
// makes its own characters from keys takes them from here.
namespace quillon {

inline constexpr char32_t kEscapeCharacter = 27;
inline constexpr char32_t kTabCharacter = 9;
inline constexpr char32_t kBackspaceCharacter = 8;
inline constexpr char32_t kCarriageReturn = 13;    // Enter
inline constexpr char32_t kLineFeed = 10;          // Ctrl+Enter
inline constexpr char32_t kDeleteCharacter = 127;  // Ctrl+Backspace
inline constexpr char32_t kControlA = 1;           // Ctrl+A; Ctrl+B is 2, and so on to Ctrl+Z
inline constexpr char32_t kControlBackslash = 28;
inline constexpr char32_t kControlRightBracket = 29;
inline constexpr char32_t kControlCaret = 30;       // Ctrl+Shift+6
inline constexpr char32_t kControlUnderscore = 31;  // Ctrl+Shift+-

}  // namespace quillon
