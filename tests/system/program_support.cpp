/*
 * Bounds a child's life: polling for its end, and a kill signal when its parent dies.
 */
#include "program_support.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

int WaitFor(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i)
    {
        int status = 0;
        // Death by SIGKILL gives 128 + 9 = 137.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(50 * 1000);
    }
    return -1;
}

void EndWithTheTest()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}
