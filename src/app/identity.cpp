#include "app/identity.hpp"
