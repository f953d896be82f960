// The scripted backend reads its keys in blocks, yet takes from its input only the keys the program
// used: the rest is left, byte for byte, for whatever reads the same input next.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/frame/program.h"
#include "core/terminal/screen.h"
#include "core/terminal/terminal.h"

namespace dosing {
namespace {

std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// `count` different bytes, none of them Enter or Backspace.
std::string Keys(size_t count) {
  std::string keys;
  for (size_t i = 0; i < count; ++i) keys += static_cast<char>('0' + i % 43);
  return keys;
}

TEST(ScriptedInputTest, EveryByteIsOneKey) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string bytes = "a\n\r\b\x7f\xc3\xbc\x01";
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fds[1]);
  std::FILE* out = std::tmpfile();
  auto terminal = MakeScriptedTerminal(fds[0], out);
  for (int key : {int('a'), kKeyEnter, kKeyEnter, kKeyBackspace, kKeyBackspace, 0xc3, 0xbc, 1,
                  kKeyInputEnded}) {
    EXPECT_EQ(terminal->ReadKey(), key);
  }
  terminal.reset();
  close(fds[0]);
  std::fclose(out);
}

// Through a pipe, in one block and across many, the keys not used stay in the pipe.
TEST(ScriptedInputTest, KeysNotUsedStayInThePipe) {
  for (const size_t used : {size_t{3}, size_t{70000}, size_t{200000}}) {
    SCOPED_TRACE(used);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string keys = Keys(used + 150000);
    std::thread writer([&] {
      size_t done = 0;
      while (done < keys.size()) {
        const ssize_t n = write(fds[1], keys.data() + done, std::min<size_t>(9000, keys.size() - done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      close(fds[1]);
    });
    std::FILE* out = std::tmpfile();
    auto terminal = MakeScriptedTerminal(fds[0], out);
    std::string taken;
    for (size_t i = 0; i < used; ++i) taken += static_cast<char>(terminal->ReadKey());
    terminal->Finish(Screen());
    terminal.reset();
    EXPECT_EQ(taken, keys.substr(0, used));
    const std::string rest = ReadToEnd(fds[0]);
    writer.join();
    EXPECT_EQ(rest.size(), keys.size() - used);
    EXPECT_TRUE(rest == keys.substr(used));
    close(fds[0]);
    std::fclose(out);
  }
}

TEST(ScriptedInputTest, KeysNotUsedStayInTheFile) {
  char path[] = "/tmp/dosing-keys-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  unlink(path);
  const std::string keys = Keys(100000);
  ASSERT_EQ(write(fd, keys.data(), keys.size()), ssize_t(keys.size()));
  lseek(fd, 0, SEEK_SET);
  std::FILE* out = std::tmpfile();
  auto terminal = MakeScriptedTerminal(fd, out);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(terminal->ReadKey(), keys[i]);
  terminal->Finish(Screen());
  terminal.reset();
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 5);
  close(fd);
  std::fclose(out);
}

// One read per key made a 10 MB answer take seconds.
TEST(ScriptedInputTest, LongInputIsReadQuickly) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string keys(10'000'000, 'm');
  std::thread writer([&] {
    size_t done = 0;
    while (done < keys.size()) {
      const ssize_t n = write(fds[1], keys.data() + done, keys.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fds[1]);
  });
  std::FILE* out = std::tmpfile();
  auto terminal = MakeScriptedTerminal(fds[0], out);
  const auto start = std::chrono::steady_clock::now();
  size_t count = 0;
  while (terminal->ReadKey() == 'm') ++count;
  const auto took = std::chrono::steady_clock::now() - start;
  writer.join();
  EXPECT_EQ(count, keys.size());
  EXPECT_LT(took, std::chrono::seconds(2));
  terminal.reset();
  close(fds[0]);
  std::fclose(out);
}

// The steps end the program as nobody reading its screens does: a status that is not 0 and a line
// naming standard output.
template <typename Steps>
void ExpectEndsForScreensNobodyReads(Steps steps) {
  try {
    steps();
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramExit& exit) {
    EXPECT_NE(exit.status, 0);
    EXPECT_NE(exit.message.find("standard output"), std::string::npos) << exit.message;
  }
}

// The reader of the screens goes away (`aminodose < keys | head`): SIGPIPE no longer ends the
// program, so it ends itself at the next wait, with a line saying why.
TEST(ScriptedOutputTest, ScreensNobodyReadsEndTheProgram) {
  int keys[2], screens[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(screens), 0);
  ASSERT_EQ(write(keys[1], "1\n", 2), 2);
  close(screens[0]);
  std::FILE* out = fdopen(screens[1], "w");
  auto terminal = MakeScriptedTerminal(keys[0], out);
  ExpectEndsForScreensNobodyReads([&] { terminal->AwaitingInput(Screen()); });
  terminal.reset();
  std::fclose(out);
  close(keys[0]);
  close(keys[1]);
}

// A screen reaches the reader whole, even when a signal cuts its write short or stops it before
// any byte went (a pipe that holds less than one screen, a reader that takes little at a time),
// and a shorter screen after a longer one leaves nothing of the first behind.
TEST(ScriptedOutputTest, ScreensArriveWholeThroughInterruptedWrites) {
  struct sigaction interrupt {};
  interrupt.sa_handler = [](int) {};  // no SA_RESTART: a blocked write returns early
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &interrupt, &previous), 0);
  int keys[2], screens[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(screens), 0);
  ASSERT_GT(fcntl(screens[1], F_SETPIPE_SZ, 4096), 0);

  Screen wide;
  std::string expected;
  for (int row = 1; row <= 24; ++row) {
    wide.Locate(row, 1);
    for (int col = 1; col <= 80; ++col) wide.Write("\xe2\x82\xac");
    for (int col = 1; col <= 80; ++col) expected += "\xe2\x82\xac";
    expected += '\n';
  }
  wide.Locate(25, 1);
  wide.Write("ab   ");
  expected += "ab\n\f\nx\n" + std::string(24, '\n') + "\f\n";
  Screen narrow;
  narrow.Write("x");

  const pthread_t writer = pthread_self();
  std::atomic<bool> done{false};
  std::string got;
  std::thread reader([&] {
    char buffer[700];
    while (got.size() < expected.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!done) pthread_kill(writer, SIGUSR1);
      const ssize_t n = read(screens[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
  });
  std::FILE* out = fdopen(screens[1], "w");
  {
    auto terminal = MakeScriptedTerminal(keys[0], out);
    EXPECT_NO_THROW(terminal->AwaitingInput(wide));
    EXPECT_NO_THROW(terminal->AwaitingInput(narrow));
  }
  done = true;
  std::fclose(out);
  reader.join();
  EXPECT_EQ(got, expected);
  sigaction(SIGUSR1, &previous, nullptr);
  close(screens[0]);
  close(keys[0]);
  close(keys[1]);
}

// A reader that types each answer only once it has seen the screen asking for it: every screen
// must reach it before the program waits for the keys, though screens whose keys were already at
// hand may go out together.
TEST(ScriptedOutputTest, ScreenReachesAReaderThatAnswersOnlyOnceItSawIt) {
  int keys[2], screens[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(screens), 0);
  constexpr int kScreens = 40;
  std::atomic<int> seen{0};
  std::thread reader([&] {
    std::string got;
    char buffer[4096];
    while (seen <= kScreens) {  // the questions, then the screen at the end
      // A reader that waits for ever would hang the test: five seconds with nothing to read ends
      // the keys instead, and the program sees its input end.
      pollfd wait{screens[0], POLLIN, 0};
      if (poll(&wait, 1, 5000) <= 0) break;
      const ssize_t n = read(screens[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = got.find("\f\n")) != std::string::npos; got.erase(0, end + 2)) {
        // Every second screen is answered with two answers at once, so the next screen's keys are
        // already at hand when it is asked.
        const int screen = ++seen;
        if (screen % 2 == 1) {
          if (write(keys[1], "a\nb\n", 4) != 4) break;
        }
      }
    }
    close(keys[1]);
  });
  std::FILE* out = fdopen(screens[1], "w");
  auto terminal = MakeScriptedTerminal(keys[0], out);
  int answered = 0;
  for (int i = 0; i < kScreens; ++i) {
    Screen screen;
    screen.Write("QUESTION " + std::to_string(i + 1));
    terminal->AwaitingInput(screen);
    const int key = terminal->ReadKey();
    if (key == kKeyInputEnded) break;
    EXPECT_EQ(key, i % 2 == 0 ? 'a' : 'b');
    EXPECT_EQ(terminal->ReadKey(), kKeyEnter);
    ++answered;
  }
  terminal->Finish(Screen());
  reader.join();
  EXPECT_EQ(answered, kScreens);
  EXPECT_EQ(seen, kScreens + 1);
  terminal.reset();
  std::fclose(out);
  close(screens[0]);
  close(keys[0]);
}

// The reader goes away while the keys are at hand: the program still ends, at the latest before it
// acts outside itself (a report delivered, a command file run).
TEST(ScriptedOutputTest, ScreensNobodyReadsEndTheProgramBeforeItActs) {
  int screens[2];
  ASSERT_EQ(pipe(screens), 0);
  close(screens[0]);
  char path[] = "/tmp/dosing-keys-XXXXXX";
  const int keys = mkstemp(path);
  ASSERT_GE(keys, 0);
  unlink(path);
  ASSERT_EQ(write(keys, "1\n2\n3\n", 6), 6);
  lseek(keys, 0, SEEK_SET);
  std::FILE* out = fdopen(screens[1], "w");
  auto terminal = MakeScriptedTerminal(keys, out);
  ExpectEndsForScreensNobodyReads([&] {
    terminal->AwaitingInput(Screen());
    terminal->ReadKey();
    terminal->Flush();
  });
  terminal.reset();
  std::fclose(out);
  close(keys);
}

}  // namespace
}  // namespace dosing
