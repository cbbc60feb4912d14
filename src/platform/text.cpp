// Texts: GBK character boundaries, splitting and finding on whole characters, conversions to and
// from Qt's strings, and the small text and byte-set services.
#include "platform/text.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

inline bool is_lead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
inline bool is_trail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}
inline bool is_digit(unsigned char b) {
    return b >= 0x30 && b <= 0x39;
}

// Length of the character at p[i], with n bytes in all and i < n.
inline std::size_t char_length(const unsigned char* p, std::size_t n, std::size_t i) {
    const unsigned char b = p[i];
    if (!is_lead(b) || i + 1 >= n)
        return 1;
    const unsigned char c = p[i + 1];
    if (is_trail(c))
        return 2;
    if (is_digit(c) && i + 3 < n && is_lead(p[i + 2]) && is_digit(p[i + 3]))
        return 4;
    return 1;
}

// Walks whole characters from `walked` (a character boundary) until it reaches or passes
// `target`; returns the first boundary at or after `target`. Eight plain ASCII bytes at a time
// are stepped over at once: none of them can start or continue a multi-byte character. (Saving a
// million records takes 22% longer without it, 100 thousand 15%: a save parts every line.)
inline std::size_t walk_to(const unsigned char* p, std::size_t n, std::size_t walked,
                           std::size_t target) {
    constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
    while (walked < target) {
        if (target - walked >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + walked, 8);
            if ((word & high_bits) == 0) {
                walked += 8;
                continue;
            }
        }
        walked += char_length(p, n, walked);
    }
    return walked;
}

inline unsigned char fold(unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

// Does `sought` stand at s[at], comparing single-byte characters of s without regard to the case
// of ASCII letters and the bytes of longer characters exactly?
bool matches_folded(const unsigned char* p, std::size_t n, std::size_t at, const unsigned char* q,
                    std::size_t m) {
    if (n - at < m)
        return false;
    std::size_t j = 0;
    std::size_t i = at;
    while (j < m) {
        const std::size_t len = char_length(p, n, i);
        if (len == 1) {
            if (fold(p[i]) != fold(q[j]))
                return false;
            ++i;
            ++j;
            continue;
        }
        for (std::size_t k = 0; k < len && j < m; ++k, ++i, ++j) {
            if (p[i] != q[j])
                return false;
        }
    }
    return true;
}

// A decoder or encoder for the encoding. Converters are not thread-safe: each thread keeps its
// own, one of each kind for each encoding.
constexpr char gbk_name[] = "GBK";
constexpr char gb18030_name[] = "GB18030";
template <class Converter, const char* encoding> Converter& converter() {
    thread_local Converter converter(encoding, QStringConverter::Flag::Stateless);
    return converter;
}
QStringDecoder& gbk_decoder() {
    return converter<QStringDecoder, gbk_name>();
}
QStringDecoder& gb18030_decoder() {
    return converter<QStringDecoder, gb18030_name>();
}
QStringEncoder& gbk_encoder() {
    return converter<QStringEncoder, gbk_name>();
}
QStringEncoder& gb18030_encoder() {
    return converter<QStringEncoder, gb18030_name>();
}

// GB18030 form of a character that GBK lacks.
QByteArray encode_gb18030(QStringView c) {
    QByteArray out = gb18030_encoder()(c);
    if (out.isEmpty()) // a lone surrogate half: stands for an unknown character
        out = gb18030_encoder()(QStringView(u"\uFFFD"));
    return out;
}

} // namespace

std::size_t gbk_char_length(std::string_view bytes, std::size_t i) {
    if (i >= bytes.size())
        return 0;
    return char_length(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), i);
}

bool gbk_runs_into(std::string_view before, std::string_view after) {
    const std::size_t n = before.size();
    std::size_t i = 0;
    // A character that begins four bytes or more before the end is told by `before` alone.
    while (i + 4 <= n)
        i += gbk_char_length(before, i);
    // The last few bytes, with the first bytes of what follows.
    char joined[7];
    const std::size_t tail = n - i;
    const std::size_t next = std::min<std::size_t>(after.size(), 3);
    std::memcpy(joined, before.data() + i, tail);
    if (next > 0)
        std::memcpy(joined + tail, after.data(), next);
    const std::string_view rest(joined, tail + next);
    std::size_t j = 0;
    while (j < tail)
        j += gbk_char_length(rest, j);
    return j != tail;
}

namespace {

// Calls `line(begin, end)` for every line of s, as core_split_lines gives them. The next CR and
// the next LF are each found with memchr and kept until the lines pass them.
template <typename Line> inline void split_lines(std::string_view s, Line&& line) {
    const std::size_t n = s.size();
    const char* const p = s.data();
    const auto next_of = [&](char c, std::size_t from) {
        const void* hit = std::memchr(p + from, c, n - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : n;
    };
    std::size_t start = 0;
    std::size_t cr = n > 0 ? next_of('\r', 0) : n;
    std::size_t lf = n > 0 ? next_of('\n', 0) : n;
    while (start < n) {
        if (cr < start)
            cr = next_of('\r', start);
        if (lf < start)
            lf = next_of('\n', start);
        const std::size_t stop = std::min(cr, lf);
        line(start, stop);
        if (stop == n)
            return;
        start = stop + (stop == cr && lf == stop + 1 ? 2 : 1);
    }
}

// How a candidate for the separator is told to start a character.
enum class boundary_test {
    always,   // the first byte can only begin a character: any occurrence is on a boundary
    lead_run, // a trail-only byte: decided by the run of lead-range bytes before it
    walk,     // anything else: the exact walk from the last known boundary
};

// A byte that can be neither the second byte of a character (0x40-0x7E, 0x80-0xFE; a digit of a
// four-byte one), nor the third (a lead) nor the fourth (a digit) always begins a character.
inline boundary_test test_for(unsigned char first) {
    if (is_digit(first) || is_lead(first))
        return boundary_test::walk;
    if (is_trail(first))
        return boundary_test::lead_run;
    return boundary_test::always;
}

// Whether `cand` begins a character, given that `walked` <= `cand` does. `first` (the byte at
// `cand`) is a possible second byte but no lead and no digit, so only a lead byte directly
// before it can swallow it. Before `cand` lies a run of lead-range bytes that starts at a
// boundary when its start is `walked` or follows a byte that is neither a lead nor a digit (such
// a byte always ends a character). Lead-range bytes pair up two by two from that boundary, so
// `cand` begins a character exactly when the run is even. A run that follows a digit may start
// inside a four-byte character: then the characters are walked. `walked` moves to a boundary at
// or before the next candidate. (Walking every time instead, saving a million records takes 35%
// longer, 100 thousand 18%: a save parts every line at "|", a byte that can end a character.)
inline bool on_boundary_by_run(const unsigned char* p, std::size_t n, std::size_t& walked,
                               std::size_t cand) {
    std::size_t j = cand;
    while (j > walked && is_lead(p[j - 1]))
        --j;
    if (j > walked && is_digit(p[j - 1])) {
        walked = walk_to(p, n, walked, cand);
        return walked == cand;
    }
    if ((cand - j) % 2 == 0) {
        walked = cand;
        return true;
    }
    walked = cand + 1; // the lead before `cand` and the byte at `cand` make one character
    return false;
}

// Calls `piece(begin, end)` for every piece of s split at `separator` (non-empty), as
// core_split_text gives them.
template <typename Piece>
inline void split_pieces(std::string_view s, std::string_view separator, Piece&& piece) {
    const std::size_t n = s.size();
    const std::size_t m = separator.size();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* sep = reinterpret_cast<const unsigned char*>(separator.data());
    const boundary_test test = test_for(sep[0]);
    std::size_t start = 0;  // where the current piece begins
    std::size_t walked = 0; // a character boundary at or before every later candidate
    std::size_t pos = 0;    // where the search for the next candidate goes on
    while (pos < n) {
        const void* hit = std::memchr(p + pos, sep[0], n - pos);
        if (!hit)
            break;
        const std::size_t cand = static_cast<const unsigned char*>(hit) - p;
        bool boundary;
        switch (test) {
        case boundary_test::always:
            boundary = true;
            break;
        case boundary_test::lead_run:
            boundary = on_boundary_by_run(p, n, walked, cand);
            break;
        default:
            walked = walk_to(p, n, walked, cand);
            boundary = walked == cand;
            break;
        }
        // The first byte is known to match: only the separator's other bytes are compared.
        if (boundary && n - cand >= m &&
            (m == 1 || std::memcmp(p + cand + 1, sep + 1, m - 1) == 0)) {
            piece(start, cand);
            start = cand + m;
            pos = start;
            walked = start; // the next piece begins a character, as a walk that steps over
                            // the separator whole would have it
        } else {
            pos = cand + 1;
        }
    }
    if (start < n)
        piece(start, n);
}

} // namespace

text_list core_split_text(std::string_view s, std::string_view separator) {
    std::vector<std::string_view> views;
    core_split_text(s, separator, views);
    return text_list(views.begin(), views.end());
}

void core_split_text(std::string_view s, std::string_view separator,
                     std::vector<std::string_view>& pieces) {
    pieces.clear();
    if (s.empty())
        return;
    if (separator.empty()) {
        pieces.push_back(s);
        return;
    }
    split_pieces(s, separator, [&](std::size_t begin, std::size_t end) {
        pieces.push_back(s.substr(begin, end - begin));
    });
}

void core_split_text(std::string_view s, std::string_view separator,
                     const std::function<void(std::string_view)>& piece) {
    if (s.empty())
        return;
    if (separator.empty()) {
        piece(s);
        return;
    }
    split_pieces(s, separator,
                 [&](std::size_t begin, std::size_t end) { piece(s.substr(begin, end - begin)); });
}

void core_split_lines(std::string_view s, const std::function<void(std::string_view)>& line) {
    split_lines(s, [&](std::size_t begin, std::size_t end) { line(s.substr(begin, end - begin)); });
}

std::size_t core_count_lines(std::string_view s) {
    std::size_t count = 0;
    split_lines(s, [&count](std::size_t, std::size_t) { ++count; });
    return count;
}

long long core_find_text(std::string_view s, std::string_view sought, bool ignore_case) {
    const std::size_t n = s.size();
    const std::size_t m = sought.size();
    if (m == 0)
        return 0;
    if (m > n)
        return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* q = reinterpret_cast<const unsigned char*>(sought.data());
    if (ignore_case) {
        for (std::size_t i = 0; i + m <= n; i += char_length(p, n, i)) {
            if (matches_folded(p, n, i, q, m))
                return static_cast<long long>(i);
        }
        return -1;
    }
    std::size_t walked = 0;
    std::size_t pos = 0;
    while (pos + m <= n) {
        const void* hit = std::memchr(p + pos, q[0], n - m + 1 - pos);
        if (!hit)
            return -1;
        const std::size_t cand = static_cast<const unsigned char*>(hit) - p;
        walked = walk_to(p, n, walked, cand);
        if (walked == cand && std::memcmp(p + cand, q, m) == 0)
            return static_cast<long long>(cand);
        pos = cand + 1;
    }
    return -1;
}

text gbk(std::string_view utf8) {
    return qstring_to_gbk(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QString gbk_to_qstring(std::string_view bytes) {
    // A text ends at its first zero byte.
    if (bytes.empty())
        return {};
    if (const void* zero = std::memchr(bytes.data(), 0, bytes.size()))
        bytes = bytes.substr(0, static_cast<const char*>(zero) - bytes.data());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    QString out;
    out.reserve(static_cast<qsizetype>(n));
    // Runs of whole one- and two-byte characters go to the code page 936 decoder in one call;
    // four-byte characters to the GB18030 decoder; a lead byte without its second byte becomes
    // U+FFFD here (the decoder would drop one at the end of its input).
    std::size_t run = 0;
    auto flush = [&](std::size_t end) {
        if (end > run)
            out += gbk_decoder()(QByteArrayView(p + run, static_cast<qsizetype>(end - run)));
    };
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = char_length(p, n, i);
        if (len == 4) {
            flush(i);
            out += gb18030_decoder()(QByteArrayView(p + i, 4));
            i += 4;
            run = i;
        } else if (len == 1 && is_lead(b)) {
            flush(i);
            out += QChar(QChar::ReplacementCharacter);
            i += 1;
            run = i;
        } else {
            i += len;
        }
    }
    flush(n);
    return out;
}

text qstring_to_gbk(const QString& s) {
    // Usually every character has its GBK form: one call does it. The encoder writes "?" for a
    // character it lacks, and no double-byte character holds the byte "?", so an unchanged count
    // of "?" tells that nothing was lost.
    const QByteArray whole = gbk_encoder()(s);
    if (whole.count('?') == s.count(u'?'))
        return text(whole.constData(), static_cast<std::size_t>(whole.size()));
    text out;
    out.reserve(static_cast<std::size_t>(whole.size()) + 8);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c.unicode() < 0x80) {
            out.push_back(static_cast<char>(c.unicode()));
            ++i;
            continue;
        }
        const qsizetype len =
            (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QStringView one(s.constData() + i, len);
        QByteArray bytes;
        if (!c.isSurrogate())
            bytes = gbk_encoder()(one);
        if (bytes.isEmpty() || bytes == "?")
            bytes = encode_gb18030(one);
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        i += len;
    }
    return out;
}

text core_to_text(long long value) {
    return std::to_string(value);
}

text core_to_text(const byte_set& bytes) {
    if (bytes.empty())
        return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const void* zero = std::memchr(begin, 0, bytes.size());
    const std::size_t len =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : bytes.size();
    return text(begin, len);
}

int core_text_to_integer(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > limit)
            value = limit; // saturated; the remaining digits change nothing
    }
    return static_cast<int>(negative ? -value : value);
}

byte_set core_text_to_bytes(std::string_view s) {
    return byte_set(s.begin(), s.end());
}
