// Texts: splitting and finding on whole GBK characters, conversions to and from Qt, numbers.
#include "platform/text.h"

#include <QRandomGenerator>
#include <QString>
#include <QtTest>

#include <climits>

namespace {

using bytes_list = QList<QByteArray>;

// Wraps the array's bytes in a string_view without copying, taking the length from size() so zero
// bytes inside stay in the view; the view is only valid while b lives unchanged.
std::string_view view(const QByteArray& b) {
    return {b.constData(), static_cast<std::size_t>(b.size())};
}

// Passes the size explicitly so zero bytes inside s are copied too, rather than stopping at the
// first one.
QByteArray qbytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Turns the split result into a QList of QByteArray so that QCOMPARE can match it against the
// expected column and print both lists when they differ.
bytes_list to_list(const text_list& pieces) {
    bytes_list out;
    for (const auto& p : pieces)
        out.append(qbytes(p));
    return out;
}

// Splitting the slow, obvious way: walk character by character and cut where the separator
// starts on a character's first byte.
text_list reference_split(std::string_view s, std::string_view sep) {
    // An empty text yields no pieces at all, not one empty piece.
    text_list out;
    if (s.empty())
        return out;
    std::size_t start = 0;
    std::size_t i = 0;
    // At each character start, the separator is tried first; otherwise the walk jumps a whole
    // character, so a separator-valued byte inside a longer character is never looked at as a
    // possible cut.
    while (i < s.size()) {
        if (s.substr(i, sep.size()) == sep) {
            out.emplace_back(s.substr(start, i - start));
            i += sep.size();
            start = i;
        } else {
            i += gbk_char_length(s, i);
        }
    }
    // Only text after the last separator makes a final piece. For "|": the separator matches at 0,
    // the empty piece is pushed and start becomes 1, which equals the size, so the result is {""}.
    // For "a|b|" the result is {"a","b"}.
    if (start < s.size())
        out.emplace_back(s.substr(start));
    return out;
}

} // namespace

// Qt Test runs each private slot as a test; a slot named X_data adds rows that QFETCH reads by
// column name in slot X, which then runs once per row.
class platform_text_test : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the bytes, the offset to measure at, and the expected character length.
    // Together the rows expect a length of 1 for a lead byte with no usable follower, a lead byte
    // at the end, a cut-short four-byte form, and a lone 0x80 or 0xFF.
    void char_length_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("length");
        QTest::newRow("ascii") << QByteArray("a") << 0 << 1;
        QTest::newRow("double, trail 0x7C") << QByteArray("\x83\x7C") << 0 << 2;
        QTest::newRow("double, trail 0x5C") << QByteArray("\xD0\x5C") << 0 << 2;
        QTest::newRow("double, trail 0x80") << QByteArray("\x81\x80") << 0 << 2;
        QTest::newRow("lead before 0x7F") << QByteArray("\x81\x7F") << 0 << 1;
        QTest::newRow("lead before CR") << QByteArray("\x81\r\n") << 0 << 1;
        QTest::newRow("lead at the end") << QByteArray("a\x81") << 1 << 1;
        QTest::newRow("four-byte") << QByteArray("\x94\x39\xFC\x36") << 0 << 4;
        QTest::newRow("four-byte cut short") << QByteArray("\x94\x39\xFC") << 0 << 1;
        QTest::newRow("four-byte, third not a lead") << QByteArray("\x81\x30\x30\x30") << 0 << 1;
        QTest::newRow("0x80 alone") << QByteArray("\x80") << 0 << 1;
        QTest::newRow("0xFF alone") << QByteArray("\xFF\x40") << 0 << 1;
    }
    void char_length() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, at);
        QFETCH(int, length);
        // The int columns are cast to size_t because gbk_char_length takes and returns size_t.
        QCOMPARE(gbk_char_length(view(bytes), static_cast<std::size_t>(at)),
                 static_cast<std::size_t>(length));
    }

    // Taken together the rows fix the edge rules. An empty text gives no pieces, and a trailing
    // separator adds no empty piece, yet a text that is only a separator gives one empty piece. An
    // empty separator returns the whole text, and a separator-valued second byte of a double-byte
    // character never cuts.
    void split_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<bytes_list>("pieces");
        const QByteArray yi("\x83\x7C");    // 億
        const QByteArray dong("\x96\x7C");  // 東
        const QByteArray zhong("\xD0\x5C"); // 衆
        const QByteArray grin("\x94\x39\xFC\x36");
        QTest::newRow("empty text") << QByteArray() << QByteArray("|") << bytes_list{};
        QTest::newRow("three fields")
            << QByteArray("a|b|c") << QByteArray("|") << bytes_list{"a", "b", "c"};
        QTest::newRow("ends with separator")
            << QByteArray("a|b|") << QByteArray("|") << bytes_list{"a", "b"};
        QTest::newRow("separator alone") << QByteArray("|") << QByteArray("|") << bytes_list{""};
        QTest::newRow("two separators")
            << QByteArray("||") << QByteArray("|") << bytes_list{"", ""};
        QTest::newRow("adjacent separators")
            << QByteArray("a||b") << QByteArray("|") << bytes_list{"a", "", "b"};
        QTest::newRow("leading separator")
            << QByteArray("|a") << QByteArray("|") << bytes_list{"", "a"};
        QTest::newRow("no separator") << QByteArray("abc") << QByteArray("|") << bytes_list{"abc"};
        QTest::newRow("empty separator") << QByteArray("a|b") << QByteArray() << bytes_list{"a|b"};
        QTest::newRow("trail 0x7C is no separator")
            << yi + "|" + dong + "x|" + dong << QByteArray("|") << bytes_list{yi, dong + "x", dong};
        QTest::newRow("trail 0x7C then separator")
            << dong + dong + "|" << QByteArray("|") << bytes_list{dong + dong};
        QTest::newRow("trail 0x5C is no separator")
            << zhong + "\\a" << QByteArray("\\") << bytes_list{zhong, "a"};
        // These two rows put the double-byte character after ASCII runs of different lengths. In
        // the second row, "abcdef" is 6 bytes, so the character sits at 6 and 7 and its 0x7C trail
        // is the last of the first eight bytes.
        QTest::newRow("trail after a long ascii run")
            << "abcdefghijk" + yi + "mn|op" << QByteArray("|")
            << bytes_list{"abcdefghijk" + yi + "mn", "op"};
        QTest::newRow("trail at the end of an eight-byte window")
            << "abcdef" + yi + "|abcdefgh|" << QByteArray("|")
            << bytes_list{"abcdef" + yi, "abcdefgh"};
        // With a two-byte separator, the bars are ordinary bytes, so "||" is a whole piece.
        QTest::newRow("records at CR LF") << QByteArray("a|b|c\r\n||\r\nx\r\n")
                                          << QByteArray("\r\n") << bytes_list{"a|b|c", "||", "x"};
        QTest::newRow("CR or LF alone stays")
            << QByteArray("a\rb\nc\r\n") << QByteArray("\r\n") << bytes_list{"a\rb\nc"};
        QTest::newRow("CR at the end")
            << QByteArray("ab\r") << QByteArray("\r\n") << bytes_list{"ab\r"};
        // The lone lead is a one-byte character here, as in the char_length rows, so the CR LF
        // after it still cuts.
        QTest::newRow("stray lead before CR LF")
            << QByteArray("\x81\r\nb\r\n") << QByteArray("\r\n") << bytes_list{"\x81", "b"};
        QTest::newRow("double-byte before CR LF") << yi + "\r\n" + zhong + "\r\n"
                                                  << QByteArray("\r\n") << bytes_list{yi, zhong};
        QTest::newRow("four-byte characters")
            << grin + "|" + yi + "|" << QByteArray("|") << bytes_list{grin, yi};
        // 81 39 EE 7C is no four-byte character: 81, 39 and then the double-byte EE 7C.
        QTest::newRow("almost four-byte") << QByteArray("\x81\x39\xEE\x7C|z") << QByteArray("|")
                                          << bytes_list{"\x81\x39\xEE\x7C", "z"};
        // The separator may itself be a double-byte character; the trailing one adds no empty
        // piece.
        QTest::newRow("multi-byte separator")
            << "a" + zhong + "b" + zhong << zhong << bytes_list{"a", "b"};
    }
    void split() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, separator);
        QFETCH(bytes_list, pieces);
        QCOMPARE(to_list(core_split_text(view(input), view(separator))), pieces);
    }

    // Lines end at CR LF, LF or CR; a line end at the very end starts no further line.
    void split_lines_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bytes_list>("lines");
        QTest::newRow("empty") << QByteArray() << bytes_list{};
        QTest::newRow("no line end") << QByteArray("a|b") << bytes_list{"a|b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << bytes_list{"a", "b"};
        QTest::newRow("LF") << QByteArray("a\nb\n") << bytes_list{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << bytes_list{"a", "b"};
        // A line end is CR LF only when the CR comes first, so LF then CR is two ends with an
        // empty line between them.
        QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << bytes_list{"a", "", "b"};
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << bytes_list{"a", "", "b"};
        // The three line ends give three empty lines; the last end at the very end starts no
        // fourth.
        QTest::newRow("only line ends") << QByteArray("\r\n\n\r") << bytes_list{"", "", ""};
        QTest::newRow("mixed, last without an end")
            << QByteArray("a\rb\nc\r\nd") << bytes_list{"a", "b", "c", "d"};
        // No byte of a longer character is a CR or an LF: 0x0D after a lead byte ends the line.
        QTest::newRow("lead byte before CR")
            << QByteArray("\x81\r\n\x81") << bytes_list{"\x81", "\x81"};
    }
    void split_lines() {
        QFETCH(QByteArray, input);
        QFETCH(bytes_list, lines);
        bytes_list got;
        // Each line is copied into a QByteArray, so the collected list does not depend on how long
        // the view passed to the callback stays valid.
        core_split_lines(view(input), [&](std::string_view line) {
            got.append(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
        });
        QCOMPARE(got, lines);
        // The line counter must agree with the splitter on every row, so the two must treat line
        // ends the same way.
        QCOMPARE(core_count_lines(view(input)), static_cast<std::size_t>(lines.size()));
    }

    // Whether a character begun at the end of one text takes in the start of the next.
    void runs_into_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("runs_into");
        QTest::newRow("empty") << QByteArray() << QByteArray("|") << false;
        QTest::newRow("ASCII") << QByteArray("abc") << QByteArray("|") << false;
        QTest::newRow("whole character ending in 0x7C")
            << QByteArray("\x83\x7C") << QByteArray("|") << false;
        QTest::newRow("lone lead byte") << QByteArray("ab\x81") << QByteArray("|") << true;
        QTest::newRow("lone lead byte after a character")
            << QByteArray("\xC7\xE0\x81") << QByteArray("|") << true;
        // Two lead bytes pair into one double-byte character, leaving nothing open at the end.
        QTest::newRow("two lead bytes are one character")
            << QByteArray("\x81\x81") << QByteArray("|") << false;
        // According to these two rows, a lone lead byte does not run into an empty text or into a
        // CR.
        QTest::newRow("lone lead byte, nothing after")
            << QByteArray("\x81") << QByteArray() << false;
        QTest::newRow("lone lead byte before CR")
            << QByteArray("\x81") << QByteArray("\r\n") << false;
        QTest::newRow("start of a four-byte character")
            << QByteArray("a\x81\x30\x81") << QByteArray("\x30x") << true;
        QTest::newRow("three bytes of four, then a bar")
            << QByteArray("a\x81\x30\x81") << QByteArray("|") << true;
        // The whole-character and lone-lead cases are repeated after 100 ASCII bytes.
        QTest::newRow("long text ending whole")
            << QByteArray(100, 'x') + "\xC7\xE0" << QByteArray("|") << false;
        QTest::newRow("long text, lone lead at the end")
            << QByteArray(100, 'x') + "\x81" << QByteArray("|") << true;
    }
    void runs_into() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, runs_into);
        QCOMPARE(gbk_runs_into(view(before), view(after)), runs_into);
        // The same as splitting them side by side at the start of `after`.
        if (!after.isEmpty() && !before.isEmpty()) {
            const QByteArray both = before + after;
            std::size_t i = 0;
            while (i < static_cast<std::size_t>(before.size()))
                i += gbk_char_length(view(both), i);
            QCOMPARE(i != static_cast<std::size_t>(before.size()), runs_into);
        }
    }

    // Random texts of bytes that matter here, split against the character-by-character walk.
    void split_agrees_with_walking() {
        // Mixes the three separators, CR and LF, plain ASCII, and high bytes, so that separators
        // often land right after lead bytes.
        static const char alphabet[] = {'|',    '\r',   '\n',   'a',    '0',    '9',    '@',   '\\',
                                        '\x81', '\x83', '\xD0', '\xFE', '\x80', '\xFF', '\x7F'};
        // A fixed seed makes each run draw the same 20000 texts, so any failure repeats.
        QRandomGenerator rng(20240601);
        for (int round = 0; round < 20000; ++round) {
            // bounded(40) gives lengths 0 to 39, so empty texts are drawn too.
            std::string s(rng.bounded(40), '\0');
            for (auto& c : s)
                c = alphabet[rng.bounded(static_cast<int>(sizeof alphabet))];
            for (std::string_view sep : {"|", "\r\n", "\\"}) {
                const text_list got = core_split_text(s, sep);
                const text_list want = reference_split(s, sep);
                // The text is printed in hex so that a failing case can be copied into a data row.
                if (got != want)
                    QFAIL(qPrintable("split differs for " + qbytes(s).toHex()));
            }
        }
    }

    // Texts heavy in lead bytes and digits (four-byte characters, runs of leads of every length
    // before a separator), split at many kinds of separator, against the character-by-character
    // walk; the views the second form gives must be the same pieces.
    void split_lead_runs_agree_with_walking() {
        static const char alphabet[] = {'|',    '|',    '\r',   '\n',   '0',    '5',    '9',
                                        'a',    '@',    '\\',   '\x81', '\x83', '\xA1', '\xD0',
                                        '\xFE', '\x80', '\xFF', '\x7F', '\x30', '\x7C', '\x40'};
        // Besides single bytes, the separators include two-byte ones mixing a lead byte with
        // ASCII, so a match could begin on a trail byte or in the middle of a character.
        static const std::string_view separators[] = {
            "|",     "\r\n",  "\\", "0",        "9",  "\x81", "\xFE", "\r",  "@",
            "|\x81", "\x81|", "||", "\x81\x30", "a|", "\x80", "\x7F", "\xFF"};
        QRandomGenerator rng(20240602);
        std::vector<std::string_view> views;
        for (int round = 0; round < 20000; ++round) {
            // Lengths 0 to 63; the flavour decides, for about half the bytes, what to draw in
            // place of the alphabet.
            std::string s(rng.bounded(64), '\0');
            // Some texts are mostly leads, some mostly leads and digits, some mixed.
            const int flavour = rng.bounded(3);
            for (auto& c : s) {
                const int r = rng.bounded(static_cast<int>(sizeof alphabet));
                // bounded(0x7E) yields 0 to 0x7D, so flavour 0 draws bytes from 0x81 to 0xFE.
                // Flavour 1 draws 0x82 or a digit, building runs shaped like four-byte forms.
                if (flavour == 0 && rng.bounded(2) == 0)
                    c = static_cast<char>(0x81 + rng.bounded(0x7E));
                else if (flavour == 1 && rng.bounded(2) == 0)
                    c = rng.bounded(2) ? '\x82' : static_cast<char>('0' + rng.bounded(10));
                else
                    c = alphabet[r];
            }
            for (std::string_view sep : separators) {
                const text_list want = reference_split(s, sep);
                if (core_split_text(s, sep) != want)
                    QFAIL(qPrintable("split differs for " + qbytes(s).toHex() + " at " +
                                     qbytes(std::string(sep)).toHex()));
                // The second form fills the caller's vector with views into s. The vector is
                // reused across calls, so each call must replace what the last one left, and it is
                // compared before s changes.
                core_split_text(s, sep, views);
                if (text_list(views.begin(), views.end()) != want)
                    QFAIL(qPrintable("views differ for " + qbytes(s).toHex() + " at " +
                                     qbytes(std::string(sep)).toHex()));
            }
        }
    }

    // The vector starts with a stale entry, so the empty text must clear it. The empty separator
    // must give the whole text, and the trailing separator must give two views, not three.
    void split_views_empty_cases() {
        std::vector<std::string_view> views{"stale"};
        core_split_text("", "|", views);
        QVERIFY(views.empty());
        core_split_text("ab", "", views);
        QCOMPARE(views.size(), std::size_t{1});
        QCOMPARE(std::string(views[0]), std::string("ab"));
        core_split_text("a|b|", "|", views);
        QCOMPARE(views.size(), std::size_t{2});
        QCOMPARE(std::string(views[1]), std::string("b"));
    }

    // The position is a long long, with -1 when nothing is found and 0 for an empty sought text.
    // The rows expect matches to start only on character starts, and case to be ignored only for
    // ASCII characters, never for trail bytes.
    void find_data() {
        QTest::addColumn<QByteArray>("haystack");
        QTest::addColumn<QByteArray>("sought");
        QTest::addColumn<bool>("ignore_case");
        QTest::addColumn<long long>("at");
        QTest::newRow("found") << QByteArray("hello") << QByteArray("ll") << false << 2LL;
        QTest::newRow("case counts") << QByteArray("hello") << QByteArray("LL") << false << -1LL;
        QTest::newRow("case ignored") << QByteArray("heLlo") << QByteArray("lL") << true << 2LL;
        QTest::newRow("not found") << QByteArray("hello") << QByteArray("x") << false << -1LL;
        QTest::newRow("empty sought") << QByteArray("abc") << QByteArray() << false << 0LL;
        QTest::newRow("empty text") << QByteArray() << QByteArray("a") << false << -1LL;
        QTest::newRow("longer than text") << QByteArray("ab") << QByteArray("abc") << false << -1LL;
        QTest::newRow("at the end") << QByteArray("xx|") << QByteArray("|") << false << 2LL;
        QTest::newRow("trail 0x7C skipped")
            << QByteArray("\x83\x7C|") << QByteArray("|") << false << 2LL;
        QTest::newRow("trail 0x7C only")
            << QByteArray("\x96\x7C") << QByteArray("|") << false << -1LL;
        QTest::newRow("trail 0x5C skipped")
            << QByteArray("\xD0\x5C\\") << QByteArray("\\") << false << 2LL;
        QTest::newRow("trail then lead is no character")
            << QByteArray("\x83\x7C\x83\x7C") << QByteArray("\x7C\x83") << false << -1LL;
        QTest::newRow("double-byte found")
            << QByteArray("a\x83\x7C\x96\x7C") << QByteArray("\x96\x7C") << false << 3LL;
        QTest::newRow("trail letter not folded")
            << QByteArray("\x81\x41") << QByteArray("\x81\x61") << true << -1LL;
        QTest::newRow("trail letter no start")
            << QByteArray("\x81\x41") << QByteArray("a") << true << -1LL;
        // The double-byte character matches byte for byte while the ASCII 'y' matches 'Y' through
        // folding, giving position 1.
        QTest::newRow("double-byte with ignore_case")
            << QByteArray("X\x81\x41Y") << QByteArray("\x81\x41y") << true << 1LL;
        // Both '0' bytes here lie inside one four-byte character, so nothing is found; the row
        // after adds a real '0' at 4.
        QTest::newRow("inside four-byte")
            << QByteArray("\x81\x30\x81\x30") << QByteArray("0") << false << -1LL;
        QTest::newRow("after four-byte") << QByteArray("\x81\x30\x81\x30"
                                                       "0")
                                         << QByteArray("0") << false << 4LL;
    }
    void find() {
        QFETCH(QByteArray, haystack);
        QFETCH(QByteArray, sought);
        QFETCH(bool, ignore_case);
        QFETCH(long long, at);
        QCOMPARE(core_find_text(view(haystack), view(sought), ignore_case), at);
    }

    // Each row pairs a string with the hex of its expected encoded bytes, so a failure prints both
    // sides readably.
    void gbk_round_trip_data() {
        QTest::addColumn<QString>("utf8");
        QTest::addColumn<QByteArray>("gbk_hex");
        QTest::newRow("ascii") << QStringLiteral("ab|c\r\n") << QByteArray("61627c630d0a");
        QTest::newRow("program name")
            << QStringLiteral("青禾密码管理器") << QByteArray("c7e0baccc3dcc2ebb9dcc0edc6f7");
        QTest::newRow("trail bytes 7C and 5C")
            << QStringLiteral("億東衆") << QByteArray("837c967cd05c");
        QTest::newRow("full-width colon") << QStringLiteral("帐号：") << QByteArray("d5cabac5a3ba");
        QTest::newRow("euro, code page 936") << QStringLiteral("€") << QByteArray("80");
        QTest::newRow("emoji takes its GB18030 form")
            << QStringLiteral("a😀b") << QByteArray("619439fc3662");
        // The literal question marks stay 0x3F on both sides, and the emoji between them still
        // takes its four-byte form.
        QTest::newRow("question mark stays") << QStringLiteral("?😀?") << QByteArray("3f9439fc363f");
        QTest::newRow("replacement character")
            << QString(QChar(QChar::ReplacementCharacter)) << QByteArray("8431a437");
    }
    void gbk_round_trip() {
        QFETCH(QString, utf8);
        QFETCH(QByteArray, gbk_hex);
        // toStdString gives UTF-8, so this checks gbk() on UTF-8 input; the next line checks the
        // QString path, and the last checks decoding back.
        const text bytes = gbk(utf8.toStdString());
        QCOMPARE(qbytes(bytes).toHex(), gbk_hex);
        QCOMPARE(qbytes(qstring_to_gbk(utf8)).toHex(), gbk_hex);
        QCOMPARE(gbk_to_qstring(bytes), utf8);
    }

    // According to these rows, a stray or broken lead decodes to one replacement character and the
    // following bytes still decode, while decoding stops at the first zero byte.
    void gbk_decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("decoded");
        const QChar bad(QChar::ReplacementCharacter);
        QTest::newRow("stray lead before CR LF") << QByteArray("\x81\r\n") << QString(bad) + "\r\n";
        QTest::newRow("stray lead at the end") << QByteArray("a\x81") << "a" + QString(bad);
        // The explicit length 7 keeps the bytes after the zero in the array, so the stop must come
        // from the decoder.
        QTest::newRow("stops at a zero byte") << QByteArray("abc\0def", 7) << QStringLiteral("abc");
        QTest::newRow("four-byte between double-bytes")
            << QByteArray("\x83\x7C\x94\x39\xFC\x36\xD0\x5C") << QStringLiteral("億😀衆");
        QTest::newRow("broken four-byte")
            << QByteArray("\x81\x30\x81") << QString(bad) + "0" + QString(bad);
    }
    void gbk_decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, decoded);
        QCOMPARE(gbk_to_qstring(view(bytes)), decoded);
    }

    // Any bytes decode without a fault, and what the decoder gives encodes again.
    void gbk_random_bytes() {
        // The fixed seed repeats the same 5000 texts of 0 to 23 bytes drawn from all 256 values.
        QRandomGenerator rng(7);
        for (int round = 0; round < 5000; ++round) {
            std::string s(rng.bounded(24), '\0');
            for (auto& c : s)
                c = static_cast<char>(rng.bounded(256));
            const QString decoded = gbk_to_qstring(s);
            // The check compares against the decoded string, not against s, because replacement
            // characters and the stop at a zero byte mean the original bytes need not come back.
            QCOMPARE(gbk_to_qstring(qstring_to_gbk(decoded)), decoded);
        }
    }

    // The rows expect leading spaces to be skipped, then an optional sign, then digits up to the
    // first non-digit. With no digits, or a space after the sign, the result is 0. Values out of
    // range clamp, so "2147483648" gives INT_MAX.
    void text_to_integer_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << QByteArray("42") << 42;
        QTest::newRow("spaces, sign, trailing text") << QByteArray("  -17x") << -17;
        QTest::newRow("plus") << QByteArray("+5") << 5;
        QTest::newRow("no digits") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("space after sign") << QByteArray("- 5") << 0;
        QTest::newRow("space inside") << QByteArray(" 12 34") << 12;
        QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
        QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
        QTest::newRow("one too large") << QByteArray("2147483648") << INT_MAX;
        QTest::newRow("far too large") << QByteArray("99999999999999999999999") << INT_MAX;
        QTest::newRow("far too small") << QByteArray("-99999999999999999999999") << INT_MIN;
    }
    void text_to_integer() {
        QFETCH(QByteArray, input);
        QFETCH(int, value);
        QCOMPARE(core_text_to_integer(view(input)), value);
    }

    // Converting a byte set to text stops at the first zero byte, so {'a','b',0,'c'} gives "ab".
    // Going from text to bytes keeps a zero when the view's length covers it, and a literal "ab"
    // gives 2 bytes with no terminator.
    void texts_and_byte_sets() {
        QCOMPARE(core_to_text(-12LL), text("-12"));
        QCOMPARE(core_to_text(byte_set{'a', 'b', 0, 'c'}), text("ab"));
        QCOMPARE(core_to_text(byte_set{}), text());
        QCOMPARE(core_text_to_bytes(std::string_view("a\0b", 3)), (byte_set{'a', 0, 'b'}));
        QCOMPARE(core_text_to_bytes("ab").size(), std::size_t{2});
    }
};

// QTEST_MAIN supplies main and runs every slot. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(platform_text_test)
#include "platform_text_test.moc"
