#pragma once
// CStatic: a STATIC control bound to an object.
#include "framework/CWnd.h"

class CStatic : public CWnd {};
