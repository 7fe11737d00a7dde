/*
 * Converts between UTF-8 bytes and code points. Decoding, counting and popping measure sequences
 * with one shared helper, so they agree on where a code point ends and that a malformed byte is a
 * unit of its own. Encoding works alone and writes the replacement character for values it cannot
 * encode.
 */
#include "engine/ui/utf8.h"

namespace engine::ui_detail {

namespace {
/// Length of the sequence starting at s[i], 0 if malformed.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 0;
    // The bounds test comes before the loop, so s[i + k] stays inside the text; a sequence cut off
    // by the end is malformed.
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t len = SequenceLength(s, i);
        if (len == 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(s[i]);
        // The mask keeps the lead byte's payload bits: for E2 82 AC, 0x7F >> 3 leaves 2, and the
        // loop makes 0x82, then 0x20AC.
        char32_t cp = len == 1 ? lead : lead & (0x7Fu >> len);
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += len;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    auto put = [&out](char32_t v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) return put(cp);
    if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
    }
    put(0x80 | (cp & 0x3F));
}

size_t CountCodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) {
        const size_t len = SequenceLength(s, i);
        i += len == 0 ? 1 : len;
    }
    return n;
}

void PopCodePoint(std::string& text) {
    if (text.empty()) return;
    size_t i = text.size() - 1;
    // Step back over continuation bytes to a lead byte, at most three.
    for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k)
        --i;
    // The sequence must end exactly at the end of the text. For 'a' followed by a stray 0x80, i
    // reaches 'a' with length 1 but two bytes remain, so only the stray byte goes.
    if (SequenceLength(text, i) == text.size() - i)
        text.resize(i);
    else
        text.pop_back();
}

}  // namespace engine::ui_detail
