/*
 * Hands the level a copy of the scene file name.
 */
#include "game/LoadingThread.h"

#include "game/Level.h"

void LoadingThread::run()
{
    if (m_Level)
        m_Level->LoadSceneFile(std::string(m_SceneFile));
}
