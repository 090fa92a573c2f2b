#pragma once
// Deletion of all payment documents (menu "Сервис" > "Специальное").

namespace vesk {

// Asks about the payment orders and then about the payment requests; when
// either was answered Yes, closes all child windows and empties each table
// the user agreed to, telling the user how each deletion went.
void DeleteAllDocuments();

}  // namespace vesk
