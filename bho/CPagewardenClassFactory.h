// The class factory of the one class.
#pragma once

#include "CIPagewarden.h"
#include "PagewardenModule.h"
#include "ServerClassFactory.h"

using CPagewardenClassFactory = CServerClassFactory<CIPagewarden, CPagewardenModule>;
