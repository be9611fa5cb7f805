// LoadingThread: a thread that would load a scene file into a Level in the
// background. The game keeps one and fills in m_Level and m_SceneFile, but
// loads the level on the main thread and only waits for this one, which it
// never starts (the Level and the renderer are not safe to share).
#pragma once

#include "platform/Thread.h"

#include <string>

class Level;

class LoadingThread : public utility::threading::thread_base
{
public:
    LoadingThread() = default;
    ~LoadingThread() override = default;

    // Loads m_SceneFile into m_Level, ignoring the result; nothing when
    // m_Level is null.
    void run() override;

    Level* m_Level = nullptr; // not owned
    std::string m_SceneFile;
};
