#pragma once
// The table file driver: declarations, tables, transactions, errors, paths.
#include "platform/storage/declaration.h"
#include "platform/storage/errors.h"
#include "platform/storage/paths.h"
#include "platform/storage/read_scope.h"
#include "platform/storage/table.h"
#include "platform/storage/transaction.h"
