/* Starts a program and times, on the X server's own event stream, how long its first top-level
 * window takes to be mapped and to receive its first drawing; then reports the program's peak
 * resident memory.
 *
 *   paint_timer [--settle MS] [--timeout MS] PROGRAM [ARG...]
 *
 * Prints one line: "map_ms=<t> paint_ms=<t> peak_rss_kb=<n>", times from just before the program
 * is started. Meant for a bare X server (no window manager): every top-level window created during
 * the run is the program's, and no decoration drawing is counted as its paint.
 *
 * The first paint is the first Damage event on a mapped window of the program: drawing by the
 * program into the window after it is mapped (a window manager's frame would be another window).
 * The X server's own fill of a window background would count too, but Qt creates its windows
 * with no background: a Qt window whose paint event sleeps 200 ms shows its first paint 200 ms
 * after the map.
 * After it, the program runs MS more milliseconds (default 300) so start-up work that follows the
 * first frame counts in its memory, and is then ended with SIGTERM.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { max_windows = 256 };

struct tracked {
    Window window;
    Damage damage;
    int mapped;
};

static struct tracked windows[max_windows];
static int window_count;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Windows come and go while we watch them: errors about those are expected. */
static int ignore_x_error(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

static struct tracked *find(Window window)
{
    for (int i = 0; i < window_count; ++i)
        if (windows[i].window == window)
            return &windows[i];
    return NULL;
}

static int usage(void)
{
    fprintf(stderr, "usage: paint_timer [--settle MS] [--timeout MS] PROGRAM [ARG...]\n");
    return 2;
}

int main(int argc, char **argv)
{
    int settle_ms = 300, timeout_ms = 30000, arg = 1;
    while (arg < argc && strncmp(argv[arg], "--", 2) == 0) {
        if (arg + 1 < argc && strcmp(argv[arg], "--settle") == 0)
            settle_ms = atoi(argv[arg + 1]);
        else if (arg + 1 < argc && strcmp(argv[arg], "--timeout") == 0)
            timeout_ms = atoi(argv[arg + 1]);
        else
            return usage();
        arg += 2;
    }
    if (arg >= argc)
        return usage();

    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "paint_timer: cannot open display\n");
        return 1;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "paint_timer: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    double start = now_ms();
    pid_t child = fork();
    if (child < 0) {
        perror("paint_timer: fork");
        return 1;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[arg], argv + arg);
        perror("paint_timer: exec");
        _exit(127);
    }

    double map_at = -1, paint_at = -1;
    int status = 0, exited = 0;
    struct pollfd x_connection = {.fd = ConnectionNumber(display), .events = POLLIN};
    while (paint_at < 0) {
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = 1;
            break;
        }
        double left = start + timeout_ms - now_ms();
        if (left <= 0)
            break;
        if (!XPending(display)) {
            poll(&x_connection, 1, left < 50 ? (int)left + 1 : 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
            window_count < max_windows) {
            /* Watch it from its creation: its own map events, and every drawing into it. */
            struct tracked *t = &windows[window_count++];
            t->window = event.xcreatewindow.window;
            t->mapped = 0;
            XSelectInput(display, t->window, StructureNotifyMask);
            t->damage = XDamageCreate(display, t->window, XDamageReportNonEmpty);
            XFlush(display);
        } else if (event.type == MapNotify) {
            struct tracked *t = find(event.xmap.window);
            if (t && !t->mapped) {
                t->mapped = 1;
                if (map_at < 0)
                    map_at = now_ms();
            }
        } else if (event.type == damage_event + XDamageNotify) {
            XDamageNotifyEvent *damage = (XDamageNotifyEvent *)&event;
            struct tracked *t = find(damage->drawable);
            if (t && t->mapped)
                paint_at = now_ms();
            XDamageSubtract(display, damage->damage, None, None);
        }
    }

    if (!exited && paint_at >= 0) {
        double until = now_ms() + settle_ms;
        while (now_ms() < until && !exited) {
            usleep(10000);
            exited = waitpid(child, &status, WNOHANG) == child;
        }
    }
    struct rusage usage_of_child;
    if (!exited) {
        kill(child, SIGTERM);
        if (wait4(child, &status, 0, &usage_of_child) < 0)
            perror("paint_timer: wait4");
    } else {
        /* Already reaped by waitpid: its figures are in the children's totals. */
        getrusage(RUSAGE_CHILDREN, &usage_of_child);
    }
    XCloseDisplay(display);

    if (paint_at < 0) {
        if (exited)
            fprintf(stderr, "paint_timer: %s ended before painting (status %d)\n", argv[arg], status);
        else
            fprintf(stderr, "paint_timer: %s painted nothing within %d ms\n", argv[arg], timeout_ms);
        return 1;
    }
    printf("map_ms=%.2f paint_ms=%.2f peak_rss_kb=%ld\n", map_at - start, paint_at - start,
           usage_of_child.ru_maxrss);
    return 0;
}
