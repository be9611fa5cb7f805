/*
 * Bodies of the accepting and connecting threads; with a null stream a run ends at once and leaves
 * no failbit.
 */
#include "network/ConnectionThreads.h"

namespace network
{

void AcceptingThread::run()
{
    if (!m_Target || !m_Listening)
        return;
    m_Target->clear();
    if (!m_Listening->accept(m_Target))
        m_Listening->setstate(std::ios::failbit);
}

void ConnectingThread::run()
{
    if (!m_Stream)
        return;
    if (!m_Stream->connect())
        m_Stream->setstate(std::ios::failbit);
}

} // namespace network
