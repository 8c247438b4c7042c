#include "documents_test_support.h"
