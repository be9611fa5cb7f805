// The two threads the networker runs besides the main thread: the host's
// AcceptingThread waits in one blocking accept, the client's ConnectingThread
// in one connect. Each run serves once and ends; the main thread learns of
// the end from m_running and only then touches the streams again (the flag
// is cleared after every write the thread made to them). A failure shows as
// failbit: on the listening stream for an accept, on the stream for a
// connect. Neither run lets an exception out.
#pragma once

#include "network/NetStream.h"
#include "platform/Thread.h"

namespace network
{

class AcceptingThread : public utility::threading::thread_base
{
public:
    AcceptingThread() : m_Listening(nullptr), m_Target(nullptr) {}
    void run() override;

    stream::netstream* m_Listening;
    stream::netstream* m_Target;
};

class ConnectingThread : public utility::threading::thread_base
{
public:
    ConnectingThread() : m_Stream(nullptr) {}
    void run() override;

    stream::netstream* m_Stream;
};

} // namespace network
