// ObjectBase: what players, item stations and gag stations have in common:
// a footprint on the ground plane, whose centre is the object's position and
// whose radius its collision radius. The game object and the rules read and
// write m_Circle directly; subclasses set it after construction.
#pragma once

#include "game/model/Collision.h"

class ObjectBase
{
public:
    ObjectBase() {}
    virtual ~ObjectBase() {}

    collision::Circle m_Circle;
};
