// Small value templates for positions, directions and transforms.
//
// math::vector<T, N> holds exactly N components of T, contiguous in index order.
// math::matrix<T, N> is N row vectors (row-major); it multiplies column vectors
// from the left. math::quaternion<T> is q0 followed by a 3-vector (q1, q2, q3).
//
// Only division by zero (operator/ and normal()) throws, and only
// math::zero_divide. The stream readers report failure through the stream's
// fail bit and then leave their target untouched (with the end-of-input
// exceptions documented at each reader): the mesh loaders rely on that.
#pragma once

#include <cmath>
#include <cstddef>
#include <istream>
#include <type_traits>

namespace math
{

struct zero_divide
{
};

template <typename T, std::size_t N> class vector
{
public:
    typedef T value_type;
    static constexpr std::size_t size = N;

    vector() : m_c{} {}

    // vector(first, the other N-1 components), each converted to T.
    template <typename... U, typename = std::enable_if_t<sizeof...(U) + 1 == N && N != 1 &&
                                                         (std::is_arithmetic<U>::value && ...)>>
    vector(T first, U... rest) : m_c{first, static_cast<T>(rest)...}
    {
    }

    template <typename U, typename = std::enable_if_t<!std::is_same<U, T>::value>>
    explicit vector(vector<U, N> const& other)
    {
        for (std::size_t i = 0; i < N; ++i)
            m_c[i] = static_cast<T>(other[i]);
    }

    T& operator[](std::size_t i) { return m_c[i]; }
    T const& operator[](std::size_t i) const { return m_c[i]; }
    T* data() { return m_c; }
    T const* data() const { return m_c; }

    bool is_zero() const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (!(m_c[i] == T(0)))
                return false;
        return true;
    }

    T length() const { return std::sqrt(inner(*this, *this)); }

    vector normal() const
    {
        T const len = length();
        if (len == T(0))
            throw zero_divide();
        vector r;
        for (std::size_t i = 0; i < N; ++i)
            r[i] = m_c[i] / len;
        return r;
    }

    vector& operator+=(vector const& o)
    {
        for (std::size_t i = 0; i < N; ++i)
            m_c[i] += o[i];
        return *this;
    }
    vector& operator-=(vector const& o)
    {
        for (std::size_t i = 0; i < N; ++i)
            m_c[i] -= o[i];
        return *this;
    }
    vector& operator*=(T s)
    {
        for (std::size_t i = 0; i < N; ++i)
            m_c[i] *= s;
        return *this;
    }

private:
    T m_c[N];
};

// The sum of the component products, accumulated from 0 in T.
template <typename T, std::size_t N> T inner(vector<T, N> const& a, vector<T, N> const& b)
{
    T sum = T(0);
    for (std::size_t i = 0; i < N; ++i)
        sum += a[i] * b[i];
    return sum;
}

template <typename T, std::size_t N> vector<T, N> operator+(vector<T, N> a, vector<T, N> const& b)
{
    return a += b;
}
template <typename T, std::size_t N> vector<T, N> operator-(vector<T, N> a, vector<T, N> const& b)
{
    return a -= b;
}
template <typename T, std::size_t N> vector<T, N> operator-(vector<T, N> const& a)
{
    vector<T, N> r;
    for (std::size_t i = 0; i < N; ++i)
        r[i] = -a[i];
    return r;
}
// Component-wise product.
template <typename T, std::size_t N>
vector<T, N> operator*(vector<T, N> const& a, vector<T, N> const& b)
{
    vector<T, N> r;
    for (std::size_t i = 0; i < N; ++i)
        r[i] = a[i] * b[i];
    return r;
}
template <typename T, std::size_t N> vector<T, N> operator*(vector<T, N> a, T s)
{
    return a *= s;
}
template <typename T, std::size_t N> vector<T, N> operator*(T s, vector<T, N> a)
{
    return a *= s;
}
template <typename T, std::size_t N> vector<T, N> operator/(vector<T, N> const& v, T s)
{
    if (s == T(0))
        throw zero_divide();
    vector<T, N> r;
    for (std::size_t i = 0; i < N; ++i)
        r[i] = v[i] / s;
    return r;
}
template <typename T, std::size_t N> bool operator==(vector<T, N> const& a, vector<T, N> const& b)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}
template <typename T, std::size_t N> bool operator!=(vector<T, N> const& a, vector<T, N> const& b)
{
    return !(a == b);
}

template <typename T> vector<T, 2> make_vector(T const& a, T const& b)
{
    return vector<T, 2>(a, b);
}
template <typename T> vector<T, 3> make_vector(T const& a, T const& b, T const& c)
{
    return vector<T, 3>(a, b, c);
}
template <typename T> vector<T, 4> make_vector(T const& a, T const& b, T const& c, T const& d)
{
    return vector<T, 4>(a, b, c, d);
}

template <typename T> vector<T, 3> cross(vector<T, 3> const& a, vector<T, 3> const& b)
{
    return vector<T, 3>(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                        a[0] * b[1] - a[1] * b[0]);
}

// The projection of a onto b. b must not be zero.
template <typename T, std::size_t N>
vector<T, N> project(vector<T, N> const& a, vector<T, N> const& b)
{
    return b * (inner(a, b) / inner(b, b));
}

namespace detail
{
inline bool is_open_bracket(char c)
{
    return c == '(' || c == '<' || c == '[' || c == '{';
}
inline bool is_separator(char c)
{
    return c == ',' || c == ')' || c == '>' || c == ']' || c == '}';
}
} // namespace detail

// Reads N numbers with optional brackets and separators: "(1, 2, 3)",
// "<1 2 3>", "1,2,3" and "1 2 3" all read alike. After each number at most
// one separator or closing bracket is consumed, whatever opened the vector;
// after the last number of an unbracketed vector nothing more is read.
// Three unbracketed numbers that end the input fail: the end was met inside
// the last number, which may have been cut short.
template <typename T, std::size_t N> std::istream& operator>>(std::istream& is, vector<T, N>& v)
{
    char c = 0;
    bool bracketed = true;
    if (is >> c)
    {
        if (detail::is_open_bracket(c))
            bracketed = true;
        else
        {
            is.putback(c);
            bracketed = false;
        }
    }
    vector<T, N> tmp;
    std::size_t i = 0;
    for (; i < N; ++i)
    {
        is >> tmp[i];
        if (is.eof())
            break;
        if (!bracketed && i == N - 1)
            break;
        if (is >> c)
        {
            if (!detail::is_separator(c))
                is.putback(c);
        }
    }
    if (is.good())
        v = tmp;
    else if (is.eof() && !is.bad() && i == N)
        v = tmp;
    else
        is.setstate(std::ios::failbit);
    return is;
}

template <typename T, std::size_t N> class matrix
{
public:
    typedef vector<T, N> vec_type;

    // The identity.
    matrix()
    {
        for (std::size_t i = 0; i < N; ++i)
            m_rows[i][i] = T(1);
    }

    vec_type& operator[](std::size_t i) { return m_rows[i]; }
    vec_type const& operator[](std::size_t i) const { return m_rows[i]; }

private:
    vec_type m_rows[N];
};

template <typename T, std::size_t N> matrix<T, N> transpose(matrix<T, N> const& m)
{
    matrix<T, N> r;
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j)
            r[i][j] = m[j][i];
    return r;
}

template <typename T, std::size_t N>
matrix<T, N> operator*(matrix<T, N> const& a, matrix<T, N> const& b)
{
    matrix<T, N> const bt = transpose(b);
    matrix<T, N> r;
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j)
            r[i][j] = inner(a[i], bt[j]);
    return r;
}

template <typename T, std::size_t N>
vector<T, N> operator*(matrix<T, N> const& m, vector<T, N> const& v)
{
    vector<T, N> r;
    for (std::size_t i = 0; i < N; ++i)
        r[i] = inner(m[i], v);
    return r;
}

template <typename T, std::size_t N> bool operator==(matrix<T, N> const& a, matrix<T, N> const& b)
{
    for (std::size_t i = 0; i < N; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The 4x4 transform of rotation r followed by translation t.
template <typename T> matrix<T, 4> compose(matrix<T, 3> const& r, vector<T, 3> const& t)
{
    matrix<T, 4> m;
    for (std::size_t i = 0; i < 3; ++i)
    {
        for (std::size_t j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
        m[i][3] = t[i];
    }
    m[3] = vector<T, 4>(T(0), T(0), T(0), T(1));
    return m;
}

// q0 followed by the 3-vector (q1, q2, q3). row_major() treats q0..q2 as the
// axis part and q3 as the angle part, which is how the mesh files store them.
template <typename T> class quaternion
{
public:
    quaternion() : m_first(T(1)) {} // (1, 0, 0, 0)
    quaternion(T q0, T q1, T q2, T q3) : m_first(q0), m_rest(q1, q2, q3) {}
    quaternion(T q0, vector<T, 3> const& rest) : m_first(q0), m_rest(rest) {}

    T& operator[](std::size_t i) { return i == 0 ? m_first : m_rest[i - 1]; }
    T const& operator[](std::size_t i) const { return i == 0 ? m_first : m_rest[i - 1]; }
    vector<T, 3>& rest() { return m_rest; }

    matrix<T, 3> row_major() const
    {
        T const q0 = m_first, q1 = m_rest[0], q2 = m_rest[1], q3 = m_rest[2];
        T const one(1), two(2);
        matrix<T, 3> m;
        m[0] = vector<T, 3>(one - two * (q1 * q1 + q2 * q2), two * (q0 * q1 + q2 * q3),
                            two * (q0 * q2 - q1 * q3));
        m[1] = vector<T, 3>(two * (q0 * q1 - q2 * q3), one - two * (q0 * q0 + q2 * q2),
                            two * (q1 * q2 + q0 * q3));
        m[2] = vector<T, 3>(two * (q0 * q2 + q1 * q3), two * (q1 * q2 - q0 * q3),
                            one - two * (q0 * q0 + q1 * q1));
        return m;
    }

private:
    T m_first;
    vector<T, 3> m_rest;
};

template <typename T> quaternion<T> operator*(quaternion<T> const& q, T k)
{
    return quaternion<T>(q[0] * k, q[1] * k, q[2] * k, q[3] * k);
}
template <typename T> quaternion<T> operator*(T k, quaternion<T> const& q)
{
    return q * k;
}
template <typename T> quaternion<T> operator+(quaternion<T> const& a, quaternion<T> const& b)
{
    return quaternion<T>(a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]);
}

// Spherical interpolation from a (t = 0) to b (t = 1), along the shorter arc.
// The result is not normalised. Nearly equal (or opposite) inputs give a.
template <typename T> quaternion<T> slerp(quaternion<T> const& a, quaternion<T> const& b, float t)
{
    double const eps = 1.1920928955078125e-7;
    float const d = a[0] * b[0] + (a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
    double theta = std::acos(static_cast<double>(d));
    if (std::isnan(theta) || std::fabs(theta) <= eps)
        return a;
    double wa, wb;
    if (d < 0)
    {
        theta = 3.141592653589793 - theta;
        double const s = std::sin(theta);
        if (s <= eps)
            return a;
        double const inv = 1.0 / s;
        wa = std::sin((1.0 - t) * theta) * inv;
        wb = -std::sin(t * theta) * inv;
    }
    else
    {
        double const s = std::sin(theta);
        if (s <= eps)
            return a;
        double const inv = 1.0 / s;
        wa = std::sin((1.0 - t) * theta) * inv;
        wb = std::sin(t * theta) * inv;
    }
    return static_cast<T>(wa) * a + static_cast<T>(wb) * b;
}

// Reads q0, an optional comma, then (q1, q2, q3) with the vector reader.
// A leading bracket is consumed but its closing one is left in the stream.
// Input that ends early (but is not broken) still stores what was read on
// top of (1, 0, 0, 0).
template <typename T> std::istream& operator>>(std::istream& is, quaternion<T>& q)
{
    char c = 0;
    if (is >> c)
    {
        if (!detail::is_open_bracket(c))
            is.putback(c);
    }
    quaternion<T> tmp(T(1), T(0), T(0), T(0));
    is >> tmp[0];
    if (is >> c)
    {
        if (c != ',')
            is.putback(c);
    }
    is >> tmp.rest();
    if (is.good() || (is.eof() && !is.bad()))
        q = tmp;
    else
        is.setstate(std::ios::failbit);
    return is;
}

} // namespace math
