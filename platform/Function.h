// Callables handed to animated models as end-of-animation callbacks.
// ufunobj<R, void> takes an int and returns R; memfunobj_t binds an object
// and one of its argument-less member functions (which may be virtual) and
// ignores the int. The owner sets m_object before handing the callable out.
#pragma once

namespace utility
{
namespace function
{

template <typename R, typename A> class ufunobj
{
public:
    virtual ~ufunobj() {}
    virtual R operator()(int) const = 0;
};

template <typename R, typename C> class memfunobj_t : public ufunobj<R, void>
{
public:
    typedef R (C::*member_type)();

    explicit memfunobj_t(member_type function) : m_function(function), m_object(nullptr) {}

    R operator()(int) const override { return (m_object->*m_function)(); }

    member_type m_function;
    C* m_object;
};

} // namespace function
} // namespace utility
