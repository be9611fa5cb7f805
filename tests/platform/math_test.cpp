/*
 * These tests pin down the vector, matrix and quaternion templates, both their arithmetic and
 * their stream readers. The reader tests check three things together: the value read, the stream's
 * state, and what is left in the stream for the next reader. Most failed reads must leave the
 * target as it was, so targets are preset to recognisable values. Results that are exact in
 * floating point are compared with equality, the others within a tolerance.
 */
#include "platform/Vector.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
typedef math::vector<double, 2> vec2;
typedef math::vector<double, 3> vec3;
typedef math::vector<float, 3> vec3f;
typedef math::quaternion<float> quat;

// Returns what a reader left behind. The state is cleared first because getline extracts nothing
// from a failed stream, and the null delimiter lets it run across line ends.
std::string rest_of(std::istream& is)
{
    is.clear();
    std::string rest;
    std::getline(is, rest, '\0');
    return rest;
}

TEST(VectorReader, BracketsAndSeparatorsAreOptional)
{
    for (char const* text :
         {"(1, 2, 3) x", "<1 2 3> x", "1,2,3 x", "1 2 3 x", "[1,2,3] x", "{1 2,3} x"})
    {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        vec3 v;
        in >> v;
        ASSERT_FALSE(in.fail());
        EXPECT_EQ(v, vec3(1, 2, 3));
        // The reader stops right behind the last number or the closing bracket, so even the
        // following space is left.
        EXPECT_EQ(rest_of(in), " x");
    }
}

TEST(VectorReader, InputEndingInsideTheLastNumberFails)
{
    std::istringstream in("1 2 3");
    vec3 v(9, 9, 9);
    in >> v;
    // The last number runs into the end of the input, which counts as failure, and not even the
    // first two components are stored.
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(v, vec3(9, 9, 9));
}

TEST(VectorReader, BracketedInputEndingAfterTheLastSeparatorSucceeds)
{
    std::istringstream in("(1, 2, 3 ");
    vec3 v;
    in >> v;
    EXPECT_TRUE(in.eof());
    // Here the space ends the last number, and the end of the input is met only while looking for
    // the bracket. The stream fails, yet the vector has been written, so fail() alone does not
    // tell whether the target changed.
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(v, vec3(1, 2, 3));
}

TEST(VectorReader, TruncatedOrGarbageLeavesTheTargetAlone)
{
    for (char const* text : {"1 2", "(1, 2", "", "(", "a b c", "1 x 3 ", "(1,,2,3) "})
    {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        vec3 v(7, 8, 9);
        in >> v;
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(v, vec3(7, 8, 9));
    }
}

TEST(VectorReader, ReadsIntsAndFloats)
{
    // The trailing space matters: without it 0.25 would end with the input and the second read
    // would fail.
    std::istringstream in("(4, -5, 6) 0.5 0.25 ");
    math::vector<int, 3> vi;
    math::vector<float, 2> vf;
    in >> vi >> vf;
    EXPECT_EQ(vi, (math::vector<int, 3>(4, -5, 6)));
    EXPECT_EQ(vf[0], 0.5f);
    EXPECT_EQ(vf[1], 0.25f);
}

TEST(QuaternionReader, ReadsTheFourComponentsInOrder)
{
    for (char const* text : {"0.5 1 0 0\n", "0.5, (1, 0, 0)\n", "(0.5 1 0 0)\n"})
    {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        quat q;
        in >> q;
        EXPECT_EQ(q[0], 0.5f);
        EXPECT_EQ(q[1], 1.0f);
        EXPECT_EQ(q[2], 0.0f);
        EXPECT_EQ(q[3], 0.0f);
    }
}

TEST(QuaternionReader, OuterClosingBracketStaysInTheStream)
{
    std::istringstream in("(0.5 1 0 0) y");
    quat q;
    in >> q;
    // The outer opening bracket is consumed but its partner is not, so a caller that reads on has
    // to deal with it.
    EXPECT_EQ(rest_of(in), ") y");
}

TEST(QuaternionReader, EmptyInputGivesTheIdentityWithFailSet)
{
    std::istringstream in("");
    quat q(5, 5, 5, 5);
    in >> q;
    EXPECT_TRUE(in.fail());
    // Unlike garbage, which keeps the old value, empty input overwrites the target with 1, 0, 0, 0
    // while still setting fail.
    EXPECT_EQ(q[0], 1.0f);
    EXPECT_EQ(q[1], 0.0f);
}

TEST(QuaternionReader, GarbageLeavesTheTargetAlone)
{
    std::istringstream in("zz 1 2 3\n");
    quat q(5, 6, 7, 8);
    in >> q;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(q[0], 5.0f);
    EXPECT_EQ(q[3], 8.0f);
}

TEST(Vector, NormalAndDivisionByZero)
{
    vec2 const n = vec2(3, 4).normal();
    EXPECT_DOUBLE_EQ(n[0], 0.6);
    EXPECT_DOUBLE_EQ(n[1], 0.8);
    EXPECT_THROW(vec2(0, 0).normal(), math::zero_divide);
    EXPECT_THROW(vec3(0, 0, 0).normal(), math::zero_divide);
    EXPECT_THROW(vec3(1, 2, 3) / 0.0, math::zero_divide);
}

TEST(Vector, IsZeroIsExact)
{
    EXPECT_TRUE(vec2(0, -0.0).is_zero());
    // The square of 1e-300 underflows to 0, so a test based on the squared length would wrongly
    // report zero; the components themselves must be compared.
    EXPECT_FALSE(vec2(0, 1e-300).is_zero());
}

TEST(Vector, CrossProjectAndConversions)
{
    EXPECT_EQ(math::cross(vec3(1, 0, 0), vec3(0, 1, 0)), vec3(0, 0, 1));
    // The factor is inner(a, b) / inner(b, b) = 2/4, and half of (2, 0) is (1, 0).
    EXPECT_EQ(math::project(vec2(1, 1), vec2(2, 0)), vec2(1, 0));
    EXPECT_DOUBLE_EQ(math::inner(vec3(1, 2, 3), vec3(4, 5, 6)), 32.0);
    vec3f const f(vec3(0.5, 1.5, -2));
    EXPECT_EQ(f[2], -2.0f);
    vec2 const fromInt(math::vector<int, 2>(3, -4));
    EXPECT_EQ(fromInt, vec2(3, -4));
    EXPECT_EQ(vec3(1, 2, 3) - vec3(1, 1, 1) + vec3(0, 0, 1) * 2.0, vec3(0, 1, 4));
    EXPECT_EQ(-vec2(1, -2), vec2(-1, 2));
    EXPECT_EQ(vec2(2, 3) * vec2(4, 5), vec2(8, 15));
}

TEST(Matrix, DefaultIsIdentityAndProductsAreTextbook)
{
    typedef math::matrix<double, 4> mat4;
    mat4 a, b;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // The entries of a are all different and b is not symmetric, so swapped factors or
            // swapped indices change the product.
            a[i][j] = i * 4 + j + 1;
            b[i][j] = (i == j) ? 2 : (i - j);
        }
    EXPECT_EQ(mat4() * a, a);
    mat4 const p = a * b;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double expected = 0;
            for (int k = 0; k < 4; ++k)
                expected += a[i][k] * b[k][j];
            EXPECT_DOUBLE_EQ(p[i][j], expected);
        }
    EXPECT_EQ(math::transpose(math::transpose(a)), a);
    EXPECT_EQ(math::transpose(a)[0][3], a[3][0]);
}

TEST(Matrix, ComposeTranslatesTheOrigin)
{
    math::matrix<float, 4> const m = math::compose(math::matrix<float, 3>(), vec3f(1, 2, 3));
    // The fourth component of 1 lets the translation take effect; the rotation part has only zeros
    // to act on.
    math::vector<float, 4> const p = m * math::vector<float, 4>(0.f, 0.f, 0.f, 1.f);
    EXPECT_EQ(p, (math::vector<float, 4>(1.f, 2.f, 3.f, 1.f)));
}

TEST(Quaternion, RowMajor)
{
    quat const fresh;
    EXPECT_EQ(fresh[0], 1.0f);
    EXPECT_EQ(fresh[3], 0.0f);
    // row_major treats the last component as the scalar part. So (0, 0, 0, 1) gives the identity
    // matrix, while 1, 0, 0, 0, the value of a fresh quaternion, gives a half turn about x.
    EXPECT_EQ(quat(0, 0, 0, 1).row_major(), (math::matrix<float, 3>()));
    math::matrix<float, 3> const flip = quat(1, 0, 0, 0).row_major();
    EXPECT_EQ(flip[0], vec3f(1, 0, 0));
    EXPECT_EQ(flip[1], vec3f(0, -1, 0));
    EXPECT_EQ(flip[2], vec3f(0, 0, -1));
    // A quarter turn about z, as 0.7071068 is both sine and cosine of 45 degrees. The signs below
    // fix the layout: +1 in row 0 and -1 in row 1; the transposed matrix would have them reversed.
    math::matrix<float, 3> const r = quat(0, 0, 0.7071068f, 0.7071068f).row_major();
    EXPECT_NEAR(r[0][0], 0, 1e-6);
    EXPECT_NEAR(r[0][1], 1, 1e-6);
    EXPECT_NEAR(r[1][0], -1, 1e-6);
    EXPECT_NEAR(r[1][1], 0, 1e-6);
}

TEST(Quaternion, SlerpEndsAndShorterArc)
{
    quat const a(1, 0, 0, 0);
    quat const b(0.6f, 0.8f, 0, 0);
    for (float t : {0.0f, 0.3f, 1.0f})
    {
        // Equal ends have an angle of 0, where the usual formula divides by its sine, so this case
        // needs its own path.
        quat const same = math::slerp(a, a, t);
        EXPECT_EQ(same[0], 1.0f);
    }
    quat const start = math::slerp(a, b, 0.0f), end = math::slerp(a, b, 1.0f);
    EXPECT_NEAR(start[0], 1.0f, 1e-6);
    EXPECT_NEAR(end[0], 0.6f, 1e-6);
    EXPECT_NEAR(end[1], 0.8f, 1e-6);
    // The negated quaternion stands for the same rotation. Its inner product with a is -0.6, so
    // the interpolation flips the sign to take the shorter arc and ends at b.
    quat const negB(-0.6f, -0.8f, 0, 0);
    quat const shorter = math::slerp(a, negB, 1.0f);
    EXPECT_NEAR(shorter[0], 0.6f, 1e-6);
    EXPECT_NEAR(shorter[1], 0.8f, 1e-6);
    quat const half = math::slerp(a, b, 0.5f);
    EXPECT_GT(half[1], 0.0f);
    EXPECT_LT(half[1], 0.8f);
}
} // namespace
