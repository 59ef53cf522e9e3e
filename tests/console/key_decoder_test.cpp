// Key decoding from bytes, with no I/O: known sequences, reports, reads split in time on a fake
// clock, a lone Esc and UTF-8.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "console/escape_delay.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using std::chrono::milliseconds;
using Time = KeyDecoder::Time;

// Feeds each chunk in turn, all at one moment, taking the keys complete so far; then the input
// ends.
std::vector<Key> decode(std::vector<std::string> chunks) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const auto& chunk : chunks) {
    decoder.feed(chunk, Time{});
    while (auto key = decoder.next(Time{})) keys.push_back(*key);
  }
  while (auto key = decoder.next(KeyDecoder::inputEnded)) keys.push_back(*key);
  return keys;
}

// Bytes that arrive at a moment, in milliseconds from the first.
struct Arrival {
  long at;
  std::string bytes;
};

// The keys as a reader takes them on a fake clock (pastes marked if asked): asked at each deadline
// the decoder gives before the next bytes come and when they come, and at the deadlines after the
// last, until nothing is held. The input does not end.
std::vector<Key> decodeInTime(const std::vector<Arrival>& arrivals, bool pastesMarked = false) {
  KeyDecoder decoder;
  if (pastesMarked) decoder.markPastes();
  std::vector<Key> keys;
  const auto take = [&](Time now) {
    while (auto key = decoder.next(now)) keys.push_back(*key);
  };
  const auto waitUntil = [&](std::optional<Time> until) {
    while (const auto deadline = decoder.deadline()) {
      if (until && *deadline > *until) return;
      take(*deadline);
    }
  };
  for (const Arrival& arrival : arrivals) {
    const Time now = Time{} + milliseconds(arrival.at);
    waitUntil(now);
    decoder.feed(arrival.bytes, now);
    take(now);
  }
  waitUntil(std::nullopt);
  return keys;
}

Key c(char32_t character) {
  return characterKey(character);
}

// A stream of bytes with their arrival times, and the keys it gives (pastes marked if asked).
struct TimedCase {
  std::string what;
  std::vector<Arrival> arrivals;
  std::vector<Key> keys;
  bool marked = false;
};

void expectKeysInTime(std::span<const TimedCase> cases) {
  for (const TimedCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodeInTime(c.arrivals, c.marked), c.keys);
  }
}

// What a terminal sends that is no key: each is one ignored key, whole, whatever bytes it holds,
// and the key after it is a key again. The keys that do nothing stay keys.
TEST(KeyDecoder, TerminalReportsAndStringsAreOneIgnoredKey) {
  using namespace key;
  struct Case {
    std::string what;
    std::vector<std::string> chunks;
    Key key;
  };
  const Case cases[] = {
      {"an X10 mouse report holding a 4", {"\x1B[M 4!"}, ignored},
      {"an X10 mouse report split between reads", {"\x1B[M", " 4", "!"}, ignored},
      {"an X10 mouse report of high bytes", {"\x1B[M\xC3\xA9\xFF"}, ignored},
      {"an X10 mouse report of an Esc and a CR", {"\x1B[M\x1B\r4"}, ignored},
      {"an SGR mouse press", {"\x1B[<0;52;4M"}, ignored},
      {"an SGR mouse release", {"\x1B[<0;52;4m"}, ignored},
      {"an SGR mouse report split", {"\x1B[<", "0;5", "2;4M"}, ignored},
      {"focus in", {"\x1B[I"}, ignored},
      {"focus out", {"\x1B[O"}, ignored},
      {"device attributes", {"\x1B[?64;1;2c"}, ignored},
      {"secondary device attributes", {"\x1B[>41;390;0c"}, ignored},
      {"a cursor position report", {"\x1B[24;80R"}, ignored},
      {"a status report", {"\x1B[0n"}, ignored},
      {"a window size report", {"\x1B[8;25;80t"}, ignored},
      {"a mode report", {"\x1B[?2004;2$y"}, ignored},
      {"a control sequence longer than any key", {"\x1B[" + std::string(40, '4') + "~"}, ignored},
      {"an OSC title to BEL", {"\x1B]0;4 Exit\a"}, ignored},
      {"an OSC colour report to ESC \\", {"\x1B]11;rgb:0000/0000/0000\x1B\\"}, ignored},
      {"an OSC split between reads", {"\x1B]2;", "44", "44\a"}, ignored},
      {"an OSC with ESC \\ split between reads", {"\x1B]2;44\x1B", "\\"}, ignored},
      {"an OSC of 4200 4s in one read", {"\x1B]0;" + std::string(4200, '4') + "\a"}, ignored},
      {"an OSC of 4200 4s in reads of 1000",
       {"\x1B]0;" + std::string(997, '4'), std::string(1000, '4'), std::string(1000, '4'),
        std::string(1000, '4'), std::string(203, '4') + "\x1B\\"},
       ignored},
      {"an OSC cancelled by CAN", {"\x1B]0;44\x18"}, ignored},
      {"a DCS string", {"\x1BP1$r0m\x1B\\"}, ignored},
      {"a DCS string of 5000 bytes", {"\x1BP" + std::string(5000, '4') + "\x1B\\"}, ignored},
      {"an APC string", {"\x1B_G4;i=1\x1B\\"}, ignored},
      {"a PM string", {"\x1B^444\x1B\\"}, ignored},
      {"an SOS string", {"\x1BX444\x1B\\"}, ignored},
      {"F5", {"\x1B[15~"}, function},
      {"Ctrl-Right", {"\x1B[1;5C"}, function},
      {"a 0 and a byte that is no scan code: Ctrl-@ alone", {std::string("\0", 1)}, ignored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto chunks = c.chunks;
    chunks.back() += "x";
    EXPECT_EQ(decode(chunks), (std::vector<Key>{c.key, characterKey('x')}));
  }
}

// A report cut short by what a person types (an Esc, an Enter) is dropped: that key counts.
TEST(KeyDecoder, AReportCutShortIsDroppedAndTheKeyAfterCounts) {
  using namespace key;
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"\x1B[?6\x1B[B", {ignored, down}},
      {"\x1B[12;4\r", {ignored, enter}},
      {"\x1B]0;44\x1B[A", {ignored, up}},
      {"\x1B[<0;5\x1B", {ignored, escape}},
      {"\x1B[[\r", {ignored, enter}},
      // The input ends inside one: what came is dropped, never read as keys.
      {"\x1B]0;4444", {ignored}},
      {"\x1B[?64;1", {ignored}},
      {"\x1B[M4", {ignored}},
      {"\x1B[", {ignored}},
      {"\x1BP4\x1B", {ignored}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode({c.bytes}), c.keys) << ::testing::PrintToString(c.bytes);
}

// Once Esc and a report's introducer came together, its rest is taken however late it comes,
// within the report limit of silence; an Esc typed alone still acts after the escape delay.
// A report's wait ends the report limit after its introducer, whatever came since: what comes
// after that is keys. An Enter inside what began as a string shows that a person typed it (Esc,
// then "Paul" and Enter on a slow link, which delivers them in one read): its bytes are keys. A
// report whose Esc a slow link sent apart is no key either, and Esc with a letter (Alt-x) stays
// Esc and the letter.
TEST(KeyDecoder, AReportsWaitEndsASecondAfterItsIntroducer) {
  using namespace key;
  std::vector<TimedCase> cases;
  // Each introducer, then a 4 at 0.5, 1.0 and 1.5 s: the first is in the report, the others keys.
  const std::string introducers[] = {"\x1BP",   "\x1BX", "\x1B]",   "\x1B^",     "\x1B_", "\x1B[1",
                                     "\x1B[1;", "\x1B[", "\x1B[?6", "\x1B[<0;4", "\x1B[M"};
  for (const std::string& introducer : introducers) {
    cases.push_back({::testing::PrintToString(introducer) + ", then 4 at 0.5, 1.0 and 1.5 s",
                     {{0, introducer}, {500, "4"}, {1000, "4"}, {1500, "4"}},
                     {ignored, c('4'), c('4')}});
  }
  std::vector<Arrival> twenty{{0, "\x1B]"}};
  std::vector<Key> afterTheSecond{ignored};
  for (long i = 1; i <= 20; ++i) {
    twenty.push_back({550 * i, "4"});
    if (550 * i >= 1000) afterTheSecond.push_back(c('4'));
  }
  cases.push_back({"twenty keys 0.55 s apart after ESC ]", twenty, afterTheSecond});
  const TimedCase more[] = {
      // An Enter inside a string: typed, so keys, as they would be after a pause.
      {"Esc, Paul and Enter in one read",
       {{0, "\x1BPaul\r"}},
       {escape, c('P'), c('a'), c('u'), c('l'), enter}},
      {"Esc and Paul in one read, Paul and Enter typed again half a second later",
       {{0, "\x1BPaul"}, {500, "Paul\r"}},
       {escape, c('P'), c('a'), c('u'), c('l'), c('P'), c('a'), c('u'), c('l'), enter}},
      {"Esc, Paul and Enter split in time within the second",
       {{0, "\x1BPa"}, {300, "ul"}, {600, "\r"}},
       {escape, c('P'), c('a'), c('u'), c('l'), enter}},
      {"Esc, X, 1 and a line feed", {{0, "\x1BX1\n"}}, {escape, c('X'), c('1'), enter}},
      {"Esc, ], 4 and Enter", {{0, "\x1B]4\r"}}, {escape, c(']'), c('4'), enter}},
      {"Esc, ^ and Enter", {{0, "\x1B^\r"}}, {escape, c('^'), enter}},
      {"Esc, _, 4 and Enter", {{0, "\x1B_4\r"}}, {escape, c('_'), c('4'), enter}},
      {"an Enter after the second is a key after the report",
       {{0, "\x1B]0;4"}, {1200, "\r"}},
       {ignored, enter}},
      {"an Enter in a string longer than anyone types in a second is the terminal's",
       {{0, "\x1B]0;" + std::string(2000, '4') + "\r44\a4"}},
       {ignored, c('4')}},
      // Real reports split in time within the second: still taken whole.
      {"a colour report in three parts",
       {{0, "\x1B]11;rgb:"}, {400, "2222/"}, {800, "2222/2222\x1B\\"}, {900, "4"}},
       {ignored, c('4')}},
      {"a DCS reply in two parts", {{0, "\x1BP1$r"}, {700, "0m\x1B\\4"}}, {ignored, c('4')}},
      {"an SGR mouse press in three parts",
       {{0, "\x1B[<0;"}, {300, "42;"}, {600, "4M"}, {700, "4"}},
       {ignored, c('4')}},
      {"an X10 mouse report a byte at a time",
       {{0, "\x1B[M"}, {300, " "}, {600, "4"}, {900, "!"}, {950, "4"}},
       {ignored, c('4')}},
      // Alt and a letter: Esc, then the letter, as ever.
      {"Alt-x", {{0, "\x1Bx"}}, {escape, c('x')}},
      {"Alt-x, then 4 half a second later", {{0, "\x1Bx"}, {500, "4"}}, {escape, c('x'), c('4')}},
      {"Alt-x and Alt-y", {{0, "\x1Bx\x1By"}}, {escape, c('x'), escape, c('y')}},
      // A report whose Esc came apart from the rest: the Esc acts, the rest is no key.
      {"Esc, then an SGR mouse press 100 ms later",
       {{0, "\x1B"}, {100, "[<0;42;4M"}, {150, "4"}},
       {escape, ignored, c('4')}},
      {"Esc, then an SGR mouse press in two parts",
       {{0, "\x1B"}, {100, "[<0;4"}, {600, "2;4M"}, {650, "4"}},
       {escape, ignored, c('4')}},
      {"Esc, then an X10 mouse report 100 ms later",
       {{0, "\x1B"}, {100, "[M 4!"}, {150, "4"}},
       {escape, ignored, c('4')}},
      {"Esc, then device attributes 100 ms later",
       {{0, "\x1B"}, {100, "[?64;1;2c"}, {150, "4"}},
       {escape, ignored, c('4')}},
      // A [ typed after Esc is a key: it comes alone.
      {"Esc, then [ alone and < after it",
       {{0, "\x1B"}, {100, "["}, {300, "<"}},
       {escape, c('['), c('<')}},
      {"Esc, then [< after the second",
       {{0, "\x1B"}, {1100, "[<4"}},
       {escape, c('['), c('<'), c('4')}},
      {"Esc, x, then [<", {{0, "\x1B"}, {100, "x"}, {200, "[<"}}, {escape, c('x'), c('['), c('<')}},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  expectKeysInTime(cases);
}

// Bytes that came after a report's second are keys even when they are fed before the decoder is
// asked again (a reader that woke late).
TEST(KeyDecoder, AReportTakesNoByteThatCameAfterItsSecond) {
  using namespace key;
  const TimedCase cases[] = {
      {"a string", {{0, "\x1B]0;"}, {500, "4"}, {1500, "44"}}, {ignored, c('4'), c('4')}},
      {"a string kept whole, then an Enter after the second",
       {{0, "\x1BP1"}, {1500, "b\r"}},
       {ignored, c('b'), enter}},
      {"ESC [ and digits", {{0, "\x1B[1"}, {500, "2"}, {1000, "34"}}, {ignored, c('3'), c('4')}},
      {"an SGR mouse report cut short",
       {{0, "\x1B[<0;4"}, {1000, "2;4M"}},
       {ignored, c('2'), c(';'), c('4'), c('M')}},
      {"an X10 mouse report cut short", {{0, "\x1B[M "}, {1200, "4!"}}, {ignored, c('4'), c('!')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyDecoder decoder;
    for (const Arrival& arrival : c.arrivals)
      decoder.feed(arrival.bytes, Time{} + milliseconds(arrival.at));
    std::vector<Key> keys;
    const Time last = Time{} + milliseconds(c.arrivals.back().at);
    while (auto key = decoder.next(last)) keys.push_back(*key);
    EXPECT_FALSE(decoder.holding());
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(KeyDecoder, ReportsSplitInTimeOnAFakeClock) {
  using namespace key;
  const std::string nul(1, '\0');
  const TimedCase cases[] = {
      {"device attributes cut after ESC [ ? 6 for 100 ms",
       {{0, "\x1B[?6"}, {100, "4;1;2c"}, {150, "4"}},
       {ignored, c('4')}},
      {"a colour report cut for 60 ms",
       {{0, "\x1B]11;rgb:"}, {60, "2222/2222/2222\x1B\\"}, {100, "2"}},
       {ignored, c('2')}},
      {"an X10 mouse report cut after ESC [ M",
       {{0, "\x1B[M"}, {100, " 4!"}, {200, "4"}},
       {ignored, c('4')}},
      {"an X10 mouse report cut after one byte",
       {{0, "\x1B[M "}, {300, "4"}, {600, "!x"}},
       {ignored, c('x')}},
      {"an SGR mouse report cut after ESC [", {{0, "\x1B["}, {200, "<0;4;4M4"}}, {ignored, c('4')}},
      {"ESC \\ cut between its two bytes", {{0, "\x1B]0;4\x1B"}, {300, "\\4"}}, {ignored, c('4')}},
      {"an OSC of 4200 4s over most of a second",
       {{0, "\x1B]0;" + std::string(1000, '4')},
        {200, std::string(1000, '4')},
        {400, std::string(1000, '4')},
        {600, std::string(1000, '4')},
        {900, std::string(200, '4') + "\a4"}},
       {ignored, c('4')}},
      {"an arrow split by 100 ms", {{0, "\x1B["}, {100, "A"}}, {up}},
      {"an arrow split within the escape delay", {{0, "\x1B"}, {10, "[A"}}, {up}},
      // The rest never comes: the limit drops what came, and the next key counts again.
      {"a report whose rest never came", {{0, "\x1B[?6"}, {1200, "4"}}, {ignored, c('4')}},
      {"a string whose end never came", {{0, "\x1B]0;44"}, {1200, "4"}}, {ignored, c('4')}},
      {"ESC [ and nothing after it", {{0, "\x1B["}, {1200, "4"}}, {ignored, c('4')}},
      // A person: Esc, then a key after the escape delay.
      {"Esc, then 4", {{0, "\x1B"}, {50, "4"}}, {escape, c('4')}},
      {"Esc alone", {{0, "\x1B"}}, {escape}},
      {"Esc and O with nothing after", {{0, "\x1BO"}}, {escape, c('O')}},
      // A 0 pairs only with a scan code that comes with it.
      {"Ctrl-@, then Down", {{0, nul}, {40, "\x1B[B"}}, {ignored, down}},
      {"Ctrl-@, then H typed after it", {{0, nul}, {40, "H"}}, {ignored, c('H')}},
      {"0 and H together", {{0, nul + "H"}}, {up}},
      {"a character cut short", {{0, "\xC3"}, {40, "\xA9"}}, {invalid, invalid}},
  };
  expectKeysInTime(cases);
}

// A key's sequence cut by a slow link after its Esc: the Esc acts once the escape delay is over,
// and the rest, when it comes within the report limit, is one ignored key, never the keys its
// bytes spell (End's "4" is no Exit, Insert's "2" no save). A report's ESC [ that waited in vain
// is not followed by its private rest as keys either. Esc and a word in one read are the word.
TEST(KeyDecoder, AKeyCutInTwoIsOneKey) {
  using namespace key;
  const TimedCase cases[] = {
      {"Esc, then [4~ (End) 100 ms later",
       {{0, "\x1B"}, {100, "[4~"}, {150, "4"}},
       {escape, ignored, c('4')}},
      {"Esc, then [2~ (Insert) 100 ms later",
       {{0, "\x1B"}, {100, "[2~"}, {150, "2"}},
       {escape, ignored, c('2')}},
      {"Esc, then [4 and ~ apart",
       {{0, "\x1B"}, {100, "[4"}, {400, "~"}, {450, "4"}},
       {escape, ignored, c('4')}},
      {"Esc, then [4 and nothing more", {{0, "\x1B"}, {100, "[4"}}, {escape, ignored}},
      {"Esc, then [A (Up) 40 ms later", {{0, "\x1B"}, {40, "[A"}}, {escape, ignored}},
      {"Esc, then [1;5C (Ctrl-Right)", {{0, "\x1B"}, {100, "[1;5C4"}}, {escape, ignored, c('4')}},
      {"Esc, then [15~ (F5)", {{0, "\x1B"}, {100, "[15~"}}, {escape, ignored}},
      {"Esc, then OA (Up in application mode) together",
       {{0, "\x1B"}, {100, "OA"}, {150, "4"}},
       {escape, ignored, c('4')}},
      {"Esc, then OS (F4) together", {{0, "\x1B"}, {100, "OS"}}, {escape, ignored}},
      // Keys a person typed after Esc.
      {"Esc, then O and A apart", {{0, "\x1B"}, {100, "O"}, {200, "A"}}, {escape, c('O'), c('A')}},
      {"Esc, then Olaf", {{0, "\x1B"}, {100, "Olaf"}}, {escape, c('O'), c('l'), c('a'), c('f')}},
      {"Esc, then [4~ after the second",
       {{0, "\x1B"}, {1100, "[4~"}},
       {escape, c('['), c('4'), c('~')}},
      {"Esc, 4, then [A", {{0, "\x1B"}, {100, "4"}, {200, "[A"}}, {escape, c('4'), c('['), c('A')}},
      // A report's ESC [ waited its second; its private rest came later.
      {"ESC [, then device attributes' rest at 1.3 s",
       {{0, "\x1B["}, {1300, "?64;1;2c"}, {1350, "4"}},
       {ignored, ignored, c('4')}},
      {"ESC [, then secondary device attributes' rest at 1.3 s",
       {{0, "\x1B["}, {1300, ">41;390;0c4"}},
       {ignored, ignored, c('4')}},
      {"ESC [, then an SGR mouse report's rest at 1.5 s",
       {{0, "\x1B["}, {1500, "<0;4;4M4"}},
       {ignored, ignored, c('4')}},
      {"ESC [, then ? after a second more",
       {{0, "\x1B["}, {2100, "?4"}},
       {ignored, c('?'), c('4')}},
      {"ESC [, then 4 at 1.3 s", {{0, "\x1B["}, {1300, "4"}}, {ignored, c('4')}},
      // Esc with a word after it in one read: typed, and shown as it comes.
      {"Esc and Paul in one read, Enter 1.3 s later",
       {{0, "\x1BPaul"}, {1300, "\r"}},
       {escape, c('P'), c('a'), c('u'), c('l'), enter}},
      {"Esc and Xy in one read", {{0, "\x1BXy"}}, {escape, c('X'), c('y')}},
      {"Esc and P, then aul 300 ms later",
       {{0, "\x1BP"}, {300, "aul"}},
       {escape, c('P'), c('a'), c('u'), c('l')}},
      {"Esc and Pa, then b and Enter after the second",
       {{0, "\x1BPa"}, {1500, "b\r"}},
       {escape, c('P'), c('a'), c('b'), enter}},
  };
  expectKeysInTime(cases);
}

// With pastes marked, a paste is its first line as pasted keys and that line's end; the rest of
// it, to its end marker, is dropped, however the reads cut it. Unmarked, nothing changes.
TEST(KeyDecoder, AMarkedPasteIsItsFirstLine) {
  using namespace key;
  const auto p = [](char32_t character) { return pastedKey(character); };
  const Key lineEnd = pastedKey(U'\r');
  const TimedCase cases[] = {
      {"x, Enter, 4, Enter, then 3 typed",
       {{0, "\x1B[200~x\r4\r\x1B[201~"}, {500, "3"}},
       {p('x'), lineEnd, c('3')},
       true},
      {"Paul and Murdo on two lines",
       {{0, "\x1B[200~Paul\rMurdo\r\x1B[201~4"}},
       {p('P'), p('a'), p('u'), p('l'), lineEnd, c('4')},
       true},
      {"lines ended by CR LF",
       {{0, "\x1B[200~ab\r\ncd\r\n\x1B[201~"}},
       {p('a'), p('b'), lineEnd},
       true},
      {"lines ended by LF", {{0, "\x1B[200~ab\ncd\n\x1B[201~"}}, {p('a'), p('b'), lineEnd}, true},
      {"one line with no end, then Enter typed",
       {{0, "\x1B[200~Paul\x1B[201~"}, {300, "\r"}},
       {p('P'), p('a'), p('u'), p('l'), enter},
       true},
      {"an empty paste", {{0, "\x1B[200~\x1B[201~4"}}, {c('4')}, true},
      {"UTF-8, a byte that is no character, a tab and an Esc",
       {{0, "\x1B[200~\xC3\xA9\xFF\t\x1B[Ab\x1B[201~"}},
       {p(U'\u00E9'), p(0), p('['), p('A'), p('b')},
       true},
      {"split in time",
       {{0, "\x1B[200~Pa"}, {300, "ul\rMur"}, {600, "do\r\x1B[20"}, {700, "1~4"}},
       {p('P'), p('a'), p('u'), p('l'), lineEnd, c('4')},
       true},
      {"the start marker cut",
       {{0, "\x1B[20"}, {100, "0~ab\x1B[201~4"}},
       {p('a'), p('b'), c('4')},
       true},
      {"the end marker cut after its Esc",
       {{0, "\x1B[200~ab\x1B"}, {500, "[201~4"}},
       {p('a'), p('b'), c('4')},
       true},
      {"a character cut", {{0, "\x1B[200~\xC3"}, {100, "\xA9\x1B[201~"}}, {p(U'\u00E9')}, true},
      {"a second paste",
       {{0, "\x1B[200~a\rb\x1B[201~\x1B[200~c\rd\x1B[201~"}},
       {p('a'), lineEnd, p('c'), lineEnd},
       true},
      {"unmarked: the markers do nothing, the text is keys",
       {{0, "\x1B[200~x\r4\x1B[201~"}},
       {function, c('x'), enter, c('4'), function},
       false},
  };
  expectKeysInTime(cases);
}

// A report's wait is counted from its introducer, whatever comes after it; an Esc's from the
// last byte.
TEST(KeyDecoder, DeadlineIsTheEscapeDelayAfterTheLastByteOrTheReportLimitAfterTheIntroducer) {
  KeyDecoder decoder(milliseconds(25), milliseconds(1000));
  const Time start{};
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed("\x1B", start);
  EXPECT_EQ(decoder.next(start), std::nullopt) << "an Esc may still start an arrow";
  EXPECT_EQ(decoder.deadline(), start + milliseconds(25));
  decoder.feed("]0;4", start + milliseconds(10));
  EXPECT_EQ(decoder.next(start + milliseconds(10)), std::nullopt);
  EXPECT_EQ(decoder.deadline(), start + milliseconds(1010));
  decoder.feed("44", start + milliseconds(600));
  EXPECT_EQ(decoder.next(start + milliseconds(600)), std::nullopt);
  EXPECT_EQ(decoder.deadline(), start + milliseconds(1010)) << "not restarted by a later byte";
  EXPECT_EQ(decoder.next(start + milliseconds(1009)), std::nullopt);
  EXPECT_EQ(decoder.next(start + milliseconds(1010)), key::ignored);
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoder, KnownSequences) {
  using namespace key;
  struct Case {
    std::vector<std::string> chunks;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {{"\r"}, {enter}},
      {{"\n"}, {enter}},
      {{"\r\n"}, {enter}},
      {{"\r", "\n"}, {enter}},  // CR LF split between two reads is still one Enter
      {{"\r\r"}, {enter, enter}},
      {{"\n\n"}, {enter, enter}},
      {{"\x1B[A\x1B[B\x1B[C\x1B[D"}, {up, down, right, left}},
      {{"\x1BOA\x1BOB\x1BOC\x1BOD"}, {up, down, right, left}},
      {{"\x1B[H\x1B[F\x1BOH\x1BOF"}, {home, end, home, end}},
      {{"\x1B[1~\x1B[4~\x1B[7~\x1B[8~"}, {home, end, home, end}},
      {{"\x1B[5~\x1B[6~"}, {pageUp, pageDown}},
      {{std::string("\0H\0P\0K\0M", 8)}, {up, down, left, right}},
      {{std::string("\0I\0Q\0G\0O", 8)}, {pageUp, pageDown, home, end}},
      {{"\x1B[", "A"}, {up}},  // a sequence split between reads
      {{"\x1B[5", "~"}, {pageUp}},
      {{"\x1B"}, {escape}},
      {{"\x1B"
        "1"},
       {escape, c('1')}},
      {{"\x1B\x1B"}, {escape, escape}},
      {{"\x1B[15~x"}, {function, c('x')}},  // F5 is a key that does nothing
      {{"\x1BOP\x1B[11~\x1B[[A"},
       {help, help, help}},  // F1 as xterm, rxvt and the Linux console send it
      {{std::string("\0;", 2)}, {help}},
      {{"\x1B[[B1"}, {function, c('1')}},    // the Linux console's F2: never Esc, '[' and letters
      {{"\x1B[1;5C4"}, {function, c('4')}},  // Ctrl-Right too, never Esc and letters
      // Esc as the kitty keyboard protocol sends it; Ctrl-Esc there does nothing.
      {{"\x1B[27u\x1B[27;1u\x1B[27;5u"}, {escape, escape, function}},
      {{std::string("\0X1", 3)}, {ignored, c('X'), c('1')}},  // 0 and no scan code: two keys
      {{std::string("\0\x1B[B", 4)}, {ignored, down}},
      {{"\x7F\b"}, {backspace, backspace}},
      {{"\xC3\xA9"}, {c(U'\u00E9')}},
      {{"\xC3", "\xA9"}, {c(U'\u00E9')}},
      {{"\xE2\x98\xBC"
        "a"},
       {c(U'\u263C'), c('a')}},
      // A byte that starts no character is one invalid key and hides nothing after it.
      {{"\xFF"
        "a"},
       {invalid, c('a')}},
      {{"\xE9"
        "ab"},
       {invalid, c('a'), c('b')}},
      {{"\xE9\xE9\xE9\r"}, {invalid, invalid, invalid, enter}},
      {{"\xE2\x98"}, {invalid, invalid}},  // cut short by the end of input
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode(c.chunks), c.keys) << ::testing::PrintToString(c.chunks);
}

// Sequences from the terminal's description, beyond the common forms: matched whole, the longest
// first, waited for while only a part has come.
TEST(KeyDecoder, SequencesOfTheTerminalsOwn) {
  KeyDecoder decoder;
  decoder.addSequence("\x1B[[A", KeyName::function);  // F1 on the Linux console
  decoder.addSequence("\x1B[[", KeyName::home);       // a shorter one that the longer one wins over
  decoder.addSequence("\x1BOw", KeyName::end);
  decoder.addSequence("x", KeyName::up);  // not an Esc sequence: ignored
  const Time now{};
  decoder.feed("\x1B[[", now);
  EXPECT_EQ(decoder.next(now), std::nullopt) << "may still become F1";
  decoder.feed("Ax\x1BOw", now);
  EXPECT_EQ(decoder.next(now), key::function);
  EXPECT_EQ(decoder.next(now), characterKey('x'));
  EXPECT_EQ(decoder.next(now), key::end);
  decoder.feed("\x1B[[", now);
  EXPECT_EQ(decoder.next(now + milliseconds(999)), std::nullopt) << "a report's start waits";
  EXPECT_EQ(decoder.next(now + milliseconds(1000)), key::home)
      << "the wait over, the shorter sequence stands";
}

TEST(EscapeDelay, FromTheEnvironmentWhereItIsANumber) {
  struct Case {
    const char* value;  // nullptr: not set
    long milliseconds;
  };
  const Case cases[] = {{nullptr, 25}, {"100", 100}, {"0", 0},
                        {"abc", 25},   {"-5", 25},   {"10x", 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    testing::setEnvironment("ESCDELAY", c.value);
    EXPECT_EQ(escapeDelay().count(), c.milliseconds);
  }
  testing::setEnvironment("ESCDELAY", nullptr);
}

// The time to decode the bytes, copies times over with a fresh decoder each, fed in reads of
// readSize bytes a microsecond apart (so a report's second never runs out) and taken after each
// read; keys counts what one copy gave.
std::chrono::nanoseconds decodingTime(const std::string& bytes, std::size_t readSize, int copies,
                                      std::size_t& keys) {
  const auto start = std::chrono::steady_clock::now();
  for (int copy = 0; copy < copies; ++copy) {
    KeyDecoder decoder;
    keys = 0;
    Time now{};
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
      now += std::chrono::microseconds(1);
      decoder.feed(std::string_view(bytes).substr(at, readSize), now);
      while (decoder.next(now)) ++keys;
    }
    while (decoder.next(KeyDecoder::inputEnded)) ++keys;
  }
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start);
}

// A megabyte takes about as long as sixteen times 64 KB, never the sixteen times as long of work
// that grows with the square of the length. The two runs decode as many bytes each, one after
// the other and the fastest of five pairs, so a slow or loaded machine (qemu, a parallel build)
// slows both alike: their ratio counts, not their milliseconds (bench/run has those, for a paste
// of a megabyte at the prompt).
TEST(KeyDecoder, AMegabyteIsDecodedInLinearTime) {
  struct Case {
    std::string what;
    std::string start;  // before the repeats
    std::string unit;   // repeated up to the length
    std::string end;    // after the repeats
    std::size_t readSize;
    std::size_t keysPerUnit;  // 0: the whole is one key
  };
  const Case cases[] = {
      {"a paste in one read", "", "x", "", std::size_t{1} << 20, 1},
      {"a paste in reads of 100 bytes", "", "x", "", 100, 1},
      {"arrows", "", "\x1B[A", "", 4096, 1},
      {"Esc and Paul and Enter", "", "\x1BPaul\r", "", 4096, 6},
      {"a title string in reads of 1000 bytes", "\x1B]0;", "4", "\a", 1000, 0},
      {"a control sequence longer than any key", "\x1B[", "4", "~", 4096, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto input = [&](std::size_t units) {
      std::string bytes = c.start;
      for (std::size_t i = 0; i < units; ++i) bytes += c.unit;
      return bytes + c.end;
    };
    const std::size_t smallUnits = (std::size_t{1} << 16) / c.unit.size();
    const std::string small = input(smallUnits);
    const std::string large = input(16 * smallUnits);
    std::size_t smallKeys = 0;
    std::size_t largeKeys = 0;
    auto smallTime = std::chrono::nanoseconds::max();
    auto largeTime = std::chrono::nanoseconds::max();
    for (int pair = 0; pair < 5; ++pair) {
      smallTime = std::min(smallTime, decodingTime(small, c.readSize, 16, smallKeys));
      largeTime = std::min(largeTime, decodingTime(large, c.readSize, 1, largeKeys));
    }
    EXPECT_EQ(smallKeys, c.keysPerUnit == 0 ? 1 : smallUnits * c.keysPerUnit);
    EXPECT_EQ(largeKeys, c.keysPerUnit == 0 ? 1 : 16 * smallUnits * c.keysPerUnit);
    EXPECT_LT(largeTime.count(), 4 * smallTime.count())
        << "1 MB took " << largeTime.count() << " ns, 16 times 64 KB " << smallTime.count()
        << " ns";
  }
}

}  // namespace
}  // namespace questmoor
