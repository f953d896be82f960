/* Draws screens with ncurses, one after another, on the terminal it runs in (TERM as set), so what
 * ncurses sends for the same screens can be counted against what the suite's renderer sends:
 *   ncurses_screens FILE
 * FILE holds the screens in turn, each a line "ROW COL" (the cursor, 1-based; "ROW COL redrawn"
 * when the terminal may have been written on meanwhile and is redrawn whole) and 25 lines of 80
 * cells in UTF-8. After the terminal is set up and after each screen is sent, the three bytes
 * 01 02 03 are written, which move nothing on a terminal and mark where each screen's bytes end.
 * ncurses is given its own best chance: line feeds as they are (nonl), so it may move down by
 * one. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void Mark(void) {
  if (write(STDOUT_FILENO, "\x01\x02\x03", 3) != 3) _exit(1);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: ncurses_screens FILE\n");
    return 64;
  }
  FILE* in = fopen(argv[1], "r");
  if (in == NULL) {
    perror(argv[1]);
    return 1;
  }
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  fflush(stdout);
  Mark();
  char line[1024];
  int row = 0, col = 0;
  char head[64];
  while (fgets(head, sizeof head, in) != NULL && sscanf(head, "%d %d", &row, &col) == 2) {
    for (int r = 0; r < 25; ++r) {
      if (fgets(line, sizeof line, in) == NULL) return 1;
      line[strcspn(line, "\n")] = '\0';
      /* The last cell of the screen cannot be written with the cursor moving on: it is placed. */
      mvaddstr(r, 0, line);
    }
    if (strstr(head, "redrawn") != NULL) clearok(curscr, TRUE);
    move(row - 1, col - 1);
    refresh();
    Mark();
  }
  endwin();
  return 0;
}
