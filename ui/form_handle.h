#pragma once
// A secondary form as the main window reaches it: either a form given at once, or one that its
// maker builds on first use. Start-up makes only the forms needed before the window is mapped;
// the others cost their construction only when their command (or a test) first reaches them.

#include <cstddef>
#include <functional>
#include <utility>

template <class Form>
class Form_Handle {
public:
    Form_Handle() = default;
    Form_Handle(std::nullptr_t) {}
    Form_Handle(Form* form) : Form_(form) {}
    Form_Handle(std::function<Form*()> make) : Make_(std::move(make)) {}

    // The form, built now if this is its first use; null when there is none.
    Form* Get() const
    {
        if (!Form_ && Make_)
            Form_ = std::exchange(Make_, nullptr)();
        return Form_;
    }
    operator Form*() const { return Get(); }
    Form* operator->() const { return Get(); }
    Form& operator*() const { return *Get(); }

private:
    mutable Form* Form_ = nullptr;
    mutable std::function<Form*()> Make_;
};
