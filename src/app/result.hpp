// The back end's Result: a value or an AppError.
#pragma once

#include "app/app_error.hpp"
#include "kovra/expected.hpp"

namespace kovra {

// A value or the command error object's source: every layer below the command boundary passes
// failures up as values of this type.
template <class T>
using Result = Expected<T, AppError>;

}  // namespace kovra
