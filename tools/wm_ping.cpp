// Pings an X window the way a window manager does (_NET_WM_PING) and reports
// how long the answers take.
//
// Usage: wm_ping WINDOW_ID SECONDS [INTERVAL_MS]
//
// Sends a ping every INTERVAL_MS (default 100) for SECONDS and one more only
// once the last is answered, so a hang shows as one long unanswered ping.
// SIGTERM or SIGINT ends it early (a ping still pending counts with the time
// it has waited); a window that is destroyed ends it too, and the ping it
// could no longer answer does not count.
// Prints one line per second with the answers so far, then a summary:
//   pings N answered M longest_unanswered_ms L median_ms D

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

xcb_atom_t intern(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: wm_ping WINDOW_ID SECONDS [INTERVAL_MS]\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::atof(argv[2]);
    const int intervalMs = argc > 3 ? std::atoi(argv[3]) : 100;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "wm_ping: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Answers go to the root window for the window manager, sent to those
    // who listen there for structure or substructure events; this program
    // listens for both.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const std::uint32_t windowMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &windowMask);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    const xcb_atom_t protocols = intern(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = intern(connection, "_NET_WM_PING");

    const Clock::time_point start = Clock::now();
    std::uint32_t serial = 0;
    bool waiting = false;
    Clock::time_point sentAt;
    double longest = 0;
    std::vector<double> answers;
    int reportedSecond = 0;
    bool windowGone = false;
    while ((msSince(start) < seconds * 1000 || waiting) && !stopRequested && !windowGone) {
        if (!waiting && msSince(start) < seconds * 1000) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = ++serial;
            message.data.data32[2] = window;
            xcb_send_event(
                connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            xcb_flush(connection);
            sentAt = Clock::now();
            waiting = true;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window)
                windowGone = true;
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (reply->data.data32[0] == ping && reply->data.data32[1] == serial && waiting) {
                    const double ms = msSince(sentAt);
                    answers.push_back(ms);
                    longest = std::max(longest, ms);
                    waiting = false;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection) != 0)
            break;
        if (waiting && !windowGone)
            longest = std::max(longest, msSince(sentAt));
        // A window that is gone answers nothing: give up after a minute.
        if (waiting && msSince(sentAt) > 60000)
            break;
        const int second = int(msSince(start) / 1000);
        if (second >= reportedSecond + 10) {
            reportedSecond = second;
            std::printf("t=%ds pings %u answered %zu longest_unanswered_ms %.0f\n",
                        second,
                        serial,
                        answers.size(),
                        longest);
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(waiting ? 1 : intervalMs));
    }
    if (windowGone && waiting) {
        --serial;  // sent to a window on its way out
        std::printf("the window was destroyed\n");
    }
    std::vector<double> sorted = answers;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::printf("pings %u answered %zu longest_unanswered_ms %.0f median_ms %.1f\n",
                serial,
                answers.size(),
                longest,
                median);
    xcb_disconnect(connection);
    return answers.size() == serial ? 0 : 1;
}
