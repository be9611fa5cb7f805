#include "ai/AIModule.h"

c_AIMODULE::c_AIMODULE() : m_Stopped(true) {}
