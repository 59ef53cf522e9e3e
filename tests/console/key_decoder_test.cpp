// Key decoding from bytes, with no I/O: known sequences, split reads, a lone Esc and UTF-8.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>

#include "console/escape_delay.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

// Feeds each chunk in turn, taking the keys complete so far; settles at the end.
std::vector<Key> decode(std::vector<std::string> chunks) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const auto& chunk : chunks) {
    decoder.feed(chunk);
    while (auto key = decoder.next(false)) keys.push_back(*key);
  }
  while (auto key = decoder.next(true)) keys.push_back(*key);
  return keys;
}

Key c(char32_t character) {
  return characterKey(character);
}

// What a terminal sends that is no key: each is one ignored key, whole, whatever bytes it holds,
// and the key after it is a key again.
TEST(KeyDecoder, TerminalReportsAndStringsAreOneIgnoredKey) {
  using namespace key;
  struct Case {
    std::string what;
    std::vector<std::string> chunks;
  };
  const Case cases[] = {
      {"an X10 mouse report holding a 4", {"\x1B[M 4!"}},
      {"an X10 mouse report split between reads", {"\x1B[M", " 4", "!"}},
      {"an X10 mouse report of high bytes", {"\x1B[M\xC3\xA9\xFF"}},
      {"an SGR mouse press", {"\x1B[<0;52;4M"}},
      {"an SGR mouse release", {"\x1B[<0;52;4m"}},
      {"focus in", {"\x1B[I"}},
      {"focus out", {"\x1B[O"}},
      {"an OSC title to BEL", {"\x1B]0;4 Exit\a"}},
      {"an OSC colour report to ESC \\", {"\x1B]11;rgb:0000/0000/0000\x1B\\"}},
      {"an OSC split between reads", {"\x1B]2;", "44", "44\a"}},
      {"a DCS string", {"\x1BP1$r0m\x1B\\"}},
      {"an APC string", {"\x1B_G4;i=1\x1B\\"}},
      {"a PM string", {"\x1B^444\x1B\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto chunks = c.chunks;
    chunks.back() += "x";
    EXPECT_EQ(decode(chunks),
              (std::vector<Key>{
                  c.what.starts_with("an SGR") || c.what.starts_with("focus") ? function : ignored,
                  characterKey('x')}));
  }
  // A string whose end never comes is dropped whole once the wait is over, not read as keys.
  EXPECT_EQ(decode({"\x1B]0;4444"}), std::vector<Key>{ignored});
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
      {{std::string("\0X1", 3)}, {function, c('1')}},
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

TEST(KeyDecoder, LoneEscapeWaitsOnlyUntilSettled) {
  KeyDecoder decoder;
  decoder.feed("\x1B");
  EXPECT_EQ(decoder.next(false), std::nullopt) << "an Esc may still start an arrow";
  EXPECT_TRUE(decoder.holding());
  EXPECT_EQ(decoder.next(true), key::escape);
  EXPECT_FALSE(decoder.holding());
}

// Sequences from the terminal's description, beyond the common forms: matched whole, the longest
// first, waited for while only a part has come.
TEST(KeyDecoder, SequencesOfTheTerminalsOwn) {
  KeyDecoder decoder;
  decoder.addSequence("\x1B[[A", KeyName::function);  // F1 on the Linux console
  decoder.addSequence("\x1B[[", KeyName::home);       // a shorter one that the longer one wins over
  decoder.addSequence("\x1BOw", KeyName::end);
  decoder.addSequence("x", KeyName::up);  // not an Esc sequence: ignored
  decoder.feed("\x1B[[");
  EXPECT_EQ(decoder.next(false), std::nullopt) << "may still become F1";
  decoder.feed("Ax\x1BOw");
  EXPECT_EQ(decoder.next(false), key::function);
  EXPECT_EQ(decoder.next(false), characterKey('x'));
  EXPECT_EQ(decoder.next(false), key::end);
  decoder.feed("\x1B[[");
  EXPECT_EQ(decoder.next(true), key::home) << "settled, the shorter sequence stands";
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

TEST(KeyDecoder, AMegabyteIsDecodedInLinearTime) {
  KeyDecoder decoder;
  const std::string paste(1 << 20, 'x');
  const auto start = std::chrono::steady_clock::now();
  decoder.feed(paste);
  std::size_t keys = 0;
  while (decoder.next(false)) ++keys;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(keys, paste.size());
  EXPECT_LT(elapsed, std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace questmoor
