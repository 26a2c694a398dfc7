#pragma once

#include "screen_definitions.h"

#include "formkit/picture_control.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quilox {

// A control array indexed from 0. Arrays are created with their form and
// live as long as it does; unloading the form drops their content only.
class ControlArray {
public:
    // What an array asks of its form: to be counted among its arrays, and
    // what its controls ask.
    class Host : public PictureControl::Host {
    public:
        virtual void addArray(ControlArray &array) = 0;

    protected:
        ~Host() = default;
    };

    // name is the array's name in the screen (Picture2), for run-time errors.
    ControlArray(Host &form, const char *name, std::span<const defs::ControlDef> defs);
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    // An index outside the array is a run-time error that ends the program.
    PictureControl &operator[](std::int16_t index) { return controls_[checked(index)]; }
    const PictureControl &operator[](std::int16_t index) const { return controls_[checked(index)]; }
    std::int16_t count() const { return static_cast<std::int16_t>(controls_.size()); }
    const char *name() const { return name_; }

    auto begin() { return controls_.begin(); }
    auto end() { return controls_.end(); }
    auto begin() const { return controls_.cbegin(); }
    auto end() const { return controls_.cend(); }

private:
    std::size_t checked(std::int16_t index) const;

    const char *name_;
    std::vector<PictureControl> controls_;
};

// One control of a form's control arrays.
struct ButtonRef {
    ControlArray *array;
    std::int16_t index;

    PictureControl &control() const;
    bool operator==(const ButtonRef &) const = default;
};

} // namespace quilox
