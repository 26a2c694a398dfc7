/*
 * Builds a named array of picture controls from its definitions and registers it with its form;
 * each subscript is bounds-checked before use.
 */
#include "formkit/control_array.h"

#include "formkit/run_time_error.h"

namespace quilox {

ControlArray::ControlArray(Host &form, const char *name, std::span<const defs::ControlDef> defs)
    : name_(name)
{
    controls_.reserve(defs.size());
    for (const defs::ControlDef &def : defs)
        controls_.emplace_back(form, def);
    form.addArray(*this);
}

std::size_t ControlArray::checked(std::int16_t index) const
{
    // An out-of-range index raises SubscriptOutOfRange with a message such as name(7).
    if (index < 0 || index >= count())
        raiseRunTimeError(RunTimeError::SubscriptOutOfRange,
                          QStringLiteral("%1(%2)").arg(QLatin1String(name_)).arg(index));
    return static_cast<std::size_t>(index);
}

PictureControl &ButtonRef::control() const
{
    return (*array)[index];
}

} // namespace quilox
