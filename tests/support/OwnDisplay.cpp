#include "support/OwnDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace own_display
{

namespace
{
// Whether the child ended within the time; reaps it when it did.
bool Reaped(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        usleep(50 * 1000);
    }
    return false;
}
} // namespace

std::pair<pid_t, std::string> Start(char const* screen)
{
    int ready[2];
    if (pipe(ready) != 0)
        return {0, ""};
    pid_t const server = fork();
    if (server == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ready[0]);
        int const quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
        {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        std::string const fd = std::to_string(ready[1]);
        // Without -noreset the server resets whenever its last client goes,
        // as SDL's probing connection does just before its real one: a
        // connection that arrives during the reset is refused, or accepted
        // and never answered, which leaves the client waiting for good.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen,
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    // Bounded: ten seconds for the server to say it listens.
    for (int i = 0; i < 200 && server > 0; ++i)
    {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        char buf[32];
        ssize_t const n = read(ready[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<std::size_t>(n));
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (server > 0 && number.empty())
    {
        Stop(server);
        return {0, ""};
    }
    return {server > 0 ? server : 0, ":" + number};
}

void Stop(pid_t server)
{
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    if (Reaped(server, 5))
        return;
    kill(server, SIGKILL);
    Reaped(server, 5);
}

} // namespace own_display
