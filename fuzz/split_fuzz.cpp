// Splitting arbitrary bytes at CR LF and at "|": the pieces join back to the text, no piece holds
// a separator that starts on a character boundary, and decoding any bytes is safe; the lines of
// any bytes hold no line end and, with theirs, make up the text.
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

// The lines hold no CR and no LF, follow each other in the text with one line end (CR LF, LF or
// CR) between them, and the text ends with the last of them or with one line end after it.
void check_lines(std::string_view input) {
    std::size_t at = 0;
    std::size_t count = 0;
    core_split_lines(input, [&](std::string_view line) {
        check(line.find_first_of("\r\n") == std::string_view::npos);
        check(line.data() == input.data() + at);
        at += line.size();
        if (input.substr(at, 2) == "\r\n")
            at += 2;
        else if (at < input.size())
            ++at;
        ++count;
    });
    check(at == input.size());
    check(count == core_count_lines(input));
    check(input.empty() == (count == 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_split(input, "\r\n");
    check_split(input, "|");
    check_lines(input);
    for (const text& line : core_split_text(input, "\r\n"))
        for (const text& field : core_split_text(line, "|"))
            (void)gbk_to_qstring(field);
    const QString decoded = gbk_to_qstring(input);
    check(gbk_to_qstring(qstring_to_gbk(decoded)) == decoded);
    return 0;
}
