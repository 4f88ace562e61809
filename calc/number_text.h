#pragma once

// The number texts are a library of their own (number_text/), shared by the tables and the
// calculation; the sheet's users reach them through the core as before.

#include "number_text/number_text.h"
