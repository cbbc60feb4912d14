// Splitting arbitrary bytes at CR LF and at "|": the pieces join back to the text, no piece holds
// a separator that starts on a character boundary, and decoding any bytes is safe.
#include "platform/text.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Is there an occurrence of `sep` in `piece` that starts on one of the piece's character
// boundaries?
bool holds_separator(std::string_view piece, std::string_view sep) {
    for (std::size_t i = 0; i < piece.size(); i += gbk_char_length(piece, i)) {
        if (piece.substr(i, sep.size()) == sep)
            return true;
    }
    return false;
}

bool is_boundary(std::string_view s, std::size_t pos) {
    std::size_t i = 0;
    while (i < pos)
        i += gbk_char_length(s, i);
    return i == pos;
}

void check_split(std::string_view input, std::string_view sep) {
    const text_list pieces = core_split_text(input, sep);
    std::string joined;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k > 0)
            joined += sep;
        joined += pieces[k];
        check(!holds_separator(pieces[k], sep));
    }
    // The text again, less one separator at its end.
    std::string_view expected = input;
    if (expected.size() >= sep.size() && expected.substr(expected.size() - sep.size()) == sep &&
        is_boundary(input, input.size() - sep.size()))
        expected.remove_suffix(sep.size());
    check(joined == expected);
    check(input.empty() == pieces.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_split(input, "\r\n");
    check_split(input, "|");
    for (const text& line : core_split_text(input, "\r\n"))
        for (const text& field : core_split_text(line, "|"))
            (void)gbk_to_qstring(field);
    const QString decoded = gbk_to_qstring(input);
    check(gbk_to_qstring(qstring_to_gbk(decoded)) == decoded);
    return 0;
}
