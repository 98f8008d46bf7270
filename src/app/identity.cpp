// The product's names and version in one place, so the banner, the window and the package
// information never disagree.
#include "app/identity.hpp"
