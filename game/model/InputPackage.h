// InputPackage: one player's controls as they travel between host and
// clients (network message type 35).
//
// A plain value, copied by value; a default-constructed package is all zero:
// no action, heading 0, no position. The players fill and apply packages; the
// network layer packs the id, the heading (16 bits), the action bits (8 bits)
// and, only when mHasPosition is set, the two floats.
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

struct InputPackage
{
    // One bit per pressed action; the turn controls have none, the heading
    // travels instead. Bit 128 is never set.
    enum ActionBit : unsigned char
    {
        MoveForward = 1,
        MoveLeft = 2,
        MoveRight = 4,
        MoveBackward = 8,
        Search = 16,
        UseGag = 32,
        Boost = 64
    };

    unsigned char mActionBits = 0;
    // The follow camera's heading in radians [0, 2 pi) times 10000, truncated.
    unsigned short mHeading = 0;
    bool mHasPosition = false;
    // Ground position: x and the world's z.
    float mPosX = 0.0f;
    float mPosY = 0.0f;
};
