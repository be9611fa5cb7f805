// The list test passes over boxes that cannot be touched before it tests them exactly. Its
// answers must be those of testing every box in turn: the same contact, time, normal and box,
// bit for bit, and the same exception for a box with an edge of no length.
#include "game/model/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using collision::Box;
using collision::Circle;
typedef math::vector<double, 2> vec2;

struct Answer
{
    bool hit = false;
    bool threw = false;
    double t = -7.0;
    vec2 n = vec2(-7.0, -7.0);
    unsigned index = 777;
};

// Every box in turn: the earliest contact strictly below 1, the earlier box at equal times.
Answer EveryBox(Circle const& c, vec2 const& v, std::vector<Box> const& boxes)
{
    Answer a;
    try
    {
        double best = 1.1;
        vec2 normal;
        unsigned index = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            double s = 0.0;
            vec2 m;
            if (collision::intersects(c, v, boxes[i], &s, &m) && s < best)
            {
                best = s;
                normal = m;
                index = static_cast<unsigned>(i);
            }
        }
        if (best < 1.0)
        {
            a.hit = true;
            a.t = best;
            a.n = normal;
            a.index = index;
        }
    }
    catch (math::zero_divide const&)
    {
        a.threw = true;
    }
    return a;
}

Answer ListTest(Circle const& c, vec2 const& v, std::vector<Box> const& boxes)
{
    Answer a;
    try
    {
        a.hit = collision::intersects(c, v, boxes, &a.t, &a.n, &a.index);
    }
    catch (math::zero_divide const&)
    {
        a.threw = true;
    }
    return a;
}

bool SameBits(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string Describe(Answer const& a)
{
    return (a.threw ? "threw"
            : a.hit ? "hit"
                    : "miss") +
           std::string(" t=") + std::to_string(a.t) + " box " + std::to_string(a.index);
}

} // namespace

TEST(CollisionList, PassingOverFarBoxesGivesTheAnswersOfTestingEveryBox)
{
    std::mt19937 random(31102006);
    auto uniform = [&random](double low, double high)
    { return std::uniform_real_distribution<double>(low, high)(random); };
    double const turn = 6.283185307179586;

    int hits = 0, threw = 0, misses = 0;
    for (int round = 0; round < 400; ++round)
    {
        // Levels of every scale, from a room to coordinates in the millions.
        double const span = std::vector<double>{5.0, 200.0, 1e6}[round % 3];
        std::vector<Box> boxes;
        int const count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i)
        {
            vec2 const centre(uniform(-span, span), uniform(-span, span));
            double const a = uniform(0.0, turn);
            double const l = uniform(0.05, 4.0), w = uniform(0.05, 1.0);
            vec2 u(-std::sin(a) * l, std::cos(a) * l);
            vec2 v(std::cos(a) * w, std::sin(a) * w);
            switch (random() % 8)
            {
            case 0: // a slanted parallelogram, whose far corner is |U - V| away
                v = v + 0.9 * u;
                break;
            case 1: // a wall with a flat side, which the exact test refuses
                if (round % 5 == 0)
                    v = vec2(0.0, 0.0);
                break;
            default:
                break;
            }
            Box box(centre, u, v);
            if (random() % 6 == 0)
                box.m_U = 3.0 * box.m_U; // written directly: the bounding radius is stale
            boxes.push_back(box);
        }
        for (int q = 0; q < 60; ++q)
        {
            // Mostly near a box, the step long enough to reach it or just not.
            Box const& near = boxes[random() % boxes.size()];
            double const reach = uniform(0.0, 8.0);
            double const a = uniform(0.0, turn);
            Circle c;
            c.center = near.m_BoundingCircle.center + vec2(std::cos(a), std::sin(a)) * reach;
            c.radius = random() % 10 == 0 ? -uniform(0.05, 2.0) : uniform(0.05, 2.0);
            double const length =
                std::vector<double>{0.0, 1e-9, 0.08, 1.0, 5.0, 60.0}[random() % 6];
            double const b = uniform(0.0, turn);
            vec2 const step = vec2(std::cos(b), std::sin(b)) * length;

            Answer const expected = EveryBox(c, step, boxes);
            Answer const got = ListTest(c, step, boxes);
            std::string const what = "round " + std::to_string(round) + " query " +
                                     std::to_string(q) + ": expected " + Describe(expected) +
                                     ", got " + Describe(got);
            ASSERT_EQ(got.threw, expected.threw) << what;
            ASSERT_EQ(got.hit, expected.hit) << what;
            if (expected.threw)
                ++threw;
            else if (expected.hit)
            {
                ++hits;
                ASSERT_TRUE(SameBits(got.t, expected.t)) << what;
                ASSERT_TRUE(SameBits(got.n[0], expected.n[0]) && SameBits(got.n[1], expected.n[1]))
                    << what;
                ASSERT_EQ(got.index, expected.index) << what;
            }
            else
            {
                ++misses;
                // Outputs are written together or not at all.
                ASSERT_EQ(got.t, -7.0) << what;
                ASSERT_EQ(got.index, 777u) << what;
            }
        }
    }
    // The cases must cover all three answers in earnest.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
    EXPECT_GT(threw, 100);
}
