/* How long a program takes at a real terminal, against /bin/true started in the same way on the
 * same pseudo-terminal, and against a peer that draws the same first screen:
 *   pty_start RUNS PROGRAM [PEER]
 * prints "FIRST CYCLE TRUE_MS FIRST_MS CYCLE_MS": the medians of the paired ratios of the time to
 * the program's first screen and of the time from its start through a Ctrl-C to its end, each
 * against /bin/true's whole run, then the median times. With a PEER (bench/run builds one with
 * ncurses for each program from the program's own first screen) the same line goes on with
 * "PEER_FIRST P25 P75 PEER_CYCLE P25 P75 PEER_FIRST_MS PEER_CYCLE_MS": the medians of the
 * program's times over the peer's in the same round and the quartiles of those ratios, then the
 * peer's median times; and "RSS PSS PEER_RSS PEER_PSS", each process's peak resident memory and
 * its proportional set size in kB, read while it waits at its first screen.
 * Each program is started as a session leader with the pseudo-terminal as its controlling
 * terminal and as its standard input, output and error, the way a shell's terminal runs it. Its
 * first screen is known by its size: a first run, left alone until its output settles, counts the
 * bytes it sends before it waits for a key. The three are started in every round, in an order
 * that turns from round to round. Written in C with nothing but libc, so that what it costs itself
 * hides nothing of what the program costs. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static int master = -1;
static int slave = -1; /* held open so the terminal outlives each session */
static char slaveName[256];
static struct termios sane;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void Fail(const char* what) {
  fprintf(stderr, "pty_start: %s: %s\n", what, strerror(errno));
  exit(1);
}

static pid_t Spawn(const char* program) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  /* A new session opening the terminal makes it its controlling terminal, its group in the
   * foreground: a Ctrl-C typed there interrupts it. */
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_addopen(&actions, 0, slaveName, O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  char* argv[] = {(char*)program, NULL};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &actions, &attributes, argv, environ) != 0) Fail(program);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

/* Reads what the terminal was sent until `want` bytes came (0: none wanted) or `quietMs` passed
 * without any; gives how many came. */
static long Read(long want, int quietMs) {
  long got = 0;
  char chunk[8192];
  for (;;) {
    if (want > 0 && got >= want) return got;
    struct pollfd ready = {master, POLLIN, 0};
    const int n = poll(&ready, 1, quietMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return got;
    const ssize_t r = read(master, chunk, sizeof chunk);
    if (r <= 0) return got;
    got += r;
  }
}

static int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

/* Every run finds the terminal as the last left it, whatever that did to it. */
static void Settle(void) {
  Read(0, 0);
  tcsetattr(slave, TCSANOW, &sane);
}

static double RunTrue(void) {
  const double start = Now();
  Wait(Spawn("/bin/true"));
  const double ms = Now() - start;
  Settle();
  return ms;
}

/* The program to its first screen, then a Ctrl-C and its end. */
static void RunProgram(const char* program, long firstScreen, double* first, double* cycle) {
  const double start = Now();
  const pid_t pid = Spawn(program);
  if (Read(firstScreen, 5000) < firstScreen) {
    fprintf(stderr, "pty_start: %s did not show its first screen\n", program);
    kill(pid, SIGKILL);
    exit(1);
  }
  *first = Now() - start;
  if (write(master, "\x03", 1) != 1) Fail("typing Ctrl-C");
  const int status = Wait(pid);
  *cycle = Now() - start;
  if (!WIFSIGNALED(status) && !WIFEXITED(status)) {
    fprintf(stderr, "pty_start: %s did not end\n", program);
    exit(1);
  }
  Settle();
}

static int Compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double Median(double* values, int n) {
  qsort(values, (size_t)n, sizeof *values, Compare);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/* A number from a "Name:   value kB" line of a /proc file of the process. */
static long ProcField(pid_t pid, const char* file, const char* name) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, file);
  FILE* in = fopen(path, "r");
  if (in == NULL) return -1;
  char line[256];
  long value = -1;
  const size_t length = strlen(name);
  while (fgets(line, sizeof line, in) != NULL) {
    if (strncmp(line, name, length) == 0 && line[length] == ':') {
      value = atol(line + length + 1);
      break;
    }
  }
  fclose(in);
  return value;
}

/* The bytes PROGRAM sends before it waits for a key, and its memory while it waits there. */
static long FirstScreen(const char* program, long* rssKb, long* pssKb) {
  const pid_t pid = Spawn(program);
  const long firstScreen = Read(0, 500);
  *rssKb = ProcField(pid, "status", "VmHWM");
  *pssKb = ProcField(pid, "smaps_rollup", "Pss");
  kill(pid, SIGTERM);
  Wait(pid);
  Settle();
  if (firstScreen == 0) {
    fprintf(stderr, "pty_start: %s showed nothing\n", program);
    exit(1);
  }
  return firstScreen;
}

static double Quantile(double* values, int n, double q) {
  qsort(values, (size_t)n, sizeof *values, Compare);
  return values[(int)(q * (n - 1) + 0.5)];
}

int main(int argc, char** argv) {
  if ((argc != 3 && argc != 4) || atoi(argv[1]) < 1) {
    fprintf(stderr, "usage: pty_start RUNS PROGRAM [PEER]\n");
    return 64;
  }
  const int runs = atoi(argv[1]);
  const char* program = argv[2];
  const char* peer = argc == 4 ? argv[3] : NULL;
  struct winsize size = {25, 80, 0, 0};
  if (openpty(&master, &slave, slaveName, NULL, &size) != 0) Fail("no pseudo-terminal");
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  if (tcgetattr(slave, &sane) != 0) Fail("terminal settings");

  /* The first screen: everything sent before the program waits, that is before its output rests. */
  long rss = 0, pss = 0, peerRss = 0, peerPss = 0;
  const long firstScreen = FirstScreen(program, &rss, &pss);
  const long peerScreen = peer ? FirstScreen(peer, &peerRss, &peerPss) : 0;

  double* ratioFirst = malloc(sizeof(double) * (size_t)runs);
  double* ratioCycle = malloc(sizeof(double) * (size_t)runs);
  double* trueMs = malloc(sizeof(double) * (size_t)runs);
  double* firstMs = malloc(sizeof(double) * (size_t)runs);
  double* cycleMs = malloc(sizeof(double) * (size_t)runs);
  double* peerRatioFirst = malloc(sizeof(double) * (size_t)runs);
  double* peerRatioCycle = malloc(sizeof(double) * (size_t)runs);
  double* peerFirstMs = malloc(sizeof(double) * (size_t)runs);
  double* peerCycleMs = malloc(sizeof(double) * (size_t)runs);
  double first = 0, cycle = 0, theirFirst = 0, theirCycle = 0;
  RunTrue(); /* the first start of each warms the caches */
  RunProgram(program, firstScreen, &first, &cycle);
  if (peer) RunProgram(peer, peerScreen, &theirFirst, &theirCycle);
  for (int i = 0; i < runs; ++i) {
    double t = 0;
    /* Every order of the three in turn, so none is always the one after another's exit. */
    static const char orders[6][4] = {"tpq", "pqt", "qtp", "tqp", "qpt", "ptq"};
    for (const char* step = orders[peer ? i % 6 : i % 2 ? 1 : 0]; *step; ++step) {
      if (*step == 't') t = RunTrue();
      if (*step == 'p') RunProgram(program, firstScreen, &first, &cycle);
      if (*step == 'q' && peer) RunProgram(peer, peerScreen, &theirFirst, &theirCycle);
    }
    ratioFirst[i] = first / t;
    ratioCycle[i] = cycle / t;
    trueMs[i] = t;
    firstMs[i] = first;
    cycleMs[i] = cycle;
    if (peer) {
      peerRatioFirst[i] = first / theirFirst;
      peerRatioCycle[i] = cycle / theirCycle;
      peerFirstMs[i] = theirFirst;
      peerCycleMs[i] = theirCycle;
    }
  }
  printf("%.3f %.3f %.3f %.3f %.3f", Median(ratioFirst, runs), Median(ratioCycle, runs), Median(trueMs, runs),
         Median(firstMs, runs), Median(cycleMs, runs));
  if (peer) {
    printf(" %.3f %.3f %.3f", Median(peerRatioFirst, runs), Quantile(peerRatioFirst, runs, 0.25),
           Quantile(peerRatioFirst, runs, 0.75));
    printf(" %.3f %.3f %.3f", Median(peerRatioCycle, runs), Quantile(peerRatioCycle, runs, 0.25),
           Quantile(peerRatioCycle, runs, 0.75));
    printf(" %.3f %.3f %ld %ld %ld %ld", Median(peerFirstMs, runs), Median(peerCycleMs, runs), rss, pss, peerRss,
           peerPss);
  }
  printf("\n");
  return 0;
}
