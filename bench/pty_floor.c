/* The least a program can do at a real terminal, timed by pty_start beside the suite's programs so
 * that their figures can be read against what no program can go below on this machine:
 *   pty_floor            draws a screen's worth of text, waits for a key and ends when the key
 *                        comes (or by the Ctrl-C that pty_start types)
 * Built twice: pty_floor with nothing but the C library, pty_floor_terminfo also loading terminfo's
 * library and looking the terminal up in it first (setupterm), as a program that drives the
 * terminal through terminfo must. Neither takes the terminal raw nor gives it back. */
#include <poll.h>
#include <string.h>
#include <unistd.h>
#ifdef PTY_FLOOR_TERMINFO
#include <term.h>
#endif

int main(void) {
#ifdef PTY_FLOOR_TERMINFO
  int error = 0;
  if (setupterm(NULL, STDOUT_FILENO, &error) != 0) return 1;
#endif
  /* About what a program's first screen sends: a title, a few rows and a question. */
  char screen[400];
  memset(screen, 'x', sizeof screen);
  if (write(STDOUT_FILENO, screen, sizeof screen) != (ssize_t)sizeof screen) return 1;
  struct pollfd key = {STDIN_FILENO, POLLIN, 0};
  poll(&key, 1, -1);
  return 0;
}
