// Texts and byte sets: the program's texts are GBK byte strings, converted only where they
// meet Qt (drawing, typing, the system clipboard).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QString;

// A text: GBK bytes. A text handed to Qt ends at its first zero byte.
using text = std::string;
// A byte set: a length and that many bytes (pictures, whole file contents).
using byte_set = std::vector<std::uint8_t>;
// Lists counted from 1 in the program's own words; member k is element k - 1 here.
using text_list = std::vector<text>;
using int_list = std::vector<int>;

// The GBK bytes of a constant written in UTF-8 in the source. Converted on every call: keep the
// result (a function-local static) where it is used often.
text gbk(std::string_view utf8);

// GBK (code page 936, with GB18030 four-byte sequences) to Qt and back. The encoder never loses a
// character: one that GBK lacks takes its GB18030 four-byte form.
QString gbk_to_qstring(std::string_view bytes);
text qstring_to_gbk(const QString& s);

// Length in bytes of the character that starts at bytes[i] (1, 2 or 4): a lead byte 0x81-0xFE
// pairs only with a valid second byte (0x40-0x7E, 0x80-0xFE); lead, 0x30-0x39, lead, 0x30-0x39 is
// one four-byte character. Anything else is one byte.
std::size_t gbk_char_length(std::string_view bytes, std::size_t i);
// Whether a character that begins in `before` would take in the first bytes of `after` if the
// two stood side by side: true when `before` ends in a lone lead byte (or the start of a
// four-byte character) that `after`'s first byte completes.
bool gbk_runs_into(std::string_view before, std::string_view after);

// The core library's text services.
// Pieces between the occurrences of the separator, found only at character boundaries. A text
// that ends with the separator gives no empty last piece; the empty text gives no piece. An empty
// separator gives the whole text as one piece (none for the empty text).
text_list core_split_text(std::string_view s, std::string_view separator);
// The same pieces as views into `s`, in `pieces` (cleared first; its room is kept).
void core_split_text(std::string_view s, std::string_view separator,
                     std::vector<std::string_view>& pieces);
// The same pieces as views into `s`, handed to `piece` one by one.
void core_split_text(std::string_view s, std::string_view separator,
                     const std::function<void(std::string_view)>& piece);
// The lines of a text: a line ends at CR LF, at LF alone or at CR alone. A line end at the very
// end of the text starts no further line; the empty text has no line. (Neither CR nor LF can be
// a byte of a longer character, so lines part byte by byte.)
void core_split_lines(std::string_view s, const std::function<void(std::string_view)>& line);
// The number of lines core_split_lines gives.
std::size_t core_count_lines(std::string_view s);
// Byte offset of the first occurrence of `sought` that starts on a character boundary, or -1.
// `ignore_case` false: bytes compared exactly. An empty sought text is found at 0.
long long core_find_text(std::string_view s, std::string_view sought, bool ignore_case = false);
text core_to_text(long long value);
// The bytes as a text, ending at the first zero byte.
text core_to_text(const byte_set& bytes);
// Leading spaces, an optional sign and decimal digits; anything else ends the number; no digits
// give 0. Values beyond a 32-bit integer saturate.
int core_text_to_integer(std::string_view s);
// The text's bytes, without a terminating zero.
byte_set core_text_to_bytes(std::string_view s);
