/*
 * Waits with poll on standard input and on the stop descriptor together, so a request to stop ends
 * a prompt that would otherwise block.
 */
#include "cli/terminal_prompt.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel {

PromptEnd ReadLineUnlessStopped(int stopDescriptor, std::string& line) {
  line.clear();
  for (;;) {
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {stopDescriptor, POLLIN, 0}};
    if (::poll(waits, stopDescriptor >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return PromptEnd::kEndOfInput;
    }
    // The stop is checked before the input, so it wins when both are readable at once.
    if ((waits[1].revents & POLLIN) != 0) return PromptEnd::kStopped;
    if (waits[0].revents == 0) continue;
    // A terminal gives a whole line at a time; more than one is not kept.
    char bytes[256];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // When the input ends after part of a line, that part is the answer.
    if (count <= 0) return line.empty() ? PromptEnd::kEndOfInput : PromptEnd::kAnswered;
    for (ssize_t i = 0; i < count; ++i) {
      if (bytes[i] == '\n') {
        // Drops the CR of a CR LF line break.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return PromptEnd::kAnswered;
      }
      line.push_back(bytes[i]);
    }
  }
}

}  // namespace vantrel
