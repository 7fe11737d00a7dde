#pragma once
// Private to engine/ui: UTF-8 decoding and encoding for labels and input fields. Malformed
// bytes decode as U+FFFD, one per byte, never past the end.

#include <string>
#include <string_view>

namespace engine::ui_detail {

std::u32string DecodeUtf8(std::string_view text);
/// Appends one code point (values above U+10FFFF or surrogates become U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);
/// Code points in the text, counting malformed bytes one each.
size_t CountCodePoints(std::string_view text);
/// Removes the last code point (or malformed byte); nothing when empty.
void PopCodePoint(std::string& text);

}  // namespace engine::ui_detail
