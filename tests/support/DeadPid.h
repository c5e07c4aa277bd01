#pragma once
// The pid of a process that has ended (and been reaped), for the tests of files named after the
// process that writes them: a temporary of this pid is one a killed run left behind.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline pid_t DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
