/*
 * Turns error codes into the texts the user sees. errorText gives each ErrorCode its standard
 * wording, and systemErrorText words common errno values the program's way, leaving the rest to
 * strerror. makeError packs a code and either a caller's detail or that standard wording into an
 * Error.
 */
#include "platform/errors.h"

#include <cerrno>
#include <cstring>

namespace kdm {

const char* errorText(ErrorCode code) {
  switch (code) {
    case ErrorCode::None: return "Nema greške";
    case ErrorCode::FileNotFound: return "Datoteka nije pronađena";
    case ErrorCode::PathNotFound: return "Putanja nije pronađena";
    case ErrorCode::AccessDenied: return "Pristup nije dozvoljen";
    case ErrorCode::FileLocked: return "Datoteku koristi drugi prozor ili program";
    case ErrorCode::NoMoreRecords: return "Nema više zapisa";
    case ErrorCode::RecordNotFound: return "Zapis nije pronađen";
    case ErrorCode::FileNotOpen: return "Datoteka nije otvorena";
    case ErrorCode::DuplicateKey: return "Zapis s istim ključem već postoji";
    case ErrorCode::OutOfRange: return "Vrijednost je izvan dozvoljenog raspona";
    case ErrorCode::TextTooLong: return "Tekst je duži od polja";
    case ErrorCode::NotEncodable: return "Tekst se ne može zapisati u kodnoj stranici 1250";
    case ErrorCode::InvalidValue: return "Neispravna vrijednost";
    case ErrorCode::UnknownLabel: return "Nepoznata oznaka datoteke";
    case ErrorCode::UnknownKey: return "Nepoznat ključ";
    case ErrorCode::UnknownField: return "Nepoznato polje";
    case ErrorCode::NotADatabase: return "Datoteka podataka je oštećena ili nije baza podataka";
    case ErrorCode::DatabaseError: return "Greška baze podataka";
    case ErrorCode::ReadError: return "Greška pri čitanju";
    case ErrorCode::WriteError: return "Greška pri pisanju";
    case ErrorCode::InvalidInput: return "Neispravni ulazni podaci";
  }
  // An ErrorCode cast from an int outside the list falls through the switch to this text.
  return "Nepoznata greška";
}

std::string systemErrorText(int err) {
  // EACCES and EPERM share one text, as do EMFILE and ENFILE.
  switch (err) {
    case ENOENT: return "Datoteka ili mapa ne postoji";
    case EACCES:
    case EPERM: return "Pristup nije dozvoljen";
    case ENOSPC: return "Nema mjesta na disku";
    case EDQUOT: return "Prekoračena je kvota diska";
    case EROFS: return "Disk je samo za čitanje";
    case EISDIR: return "To je mapa";
    case ENOTDIR: return "Dio putanje nije mapa";
    case EEXIST: return "Datoteka već postoji";
    case ENOTEMPTY: return "Mapa nije prazna";
    case ENAMETOOLONG: return "Ime je predugo";
    case EIO: return "Greška ulaza ili izlaza na disku";
    case EBUSY: return "Datoteka ili uređaj je zauzet";
    case EMFILE:
    case ENFILE: return "Otvoreno je previše datoteka";
    case EXDEV: return "Datoteka se ne može premjestiti na drugi disk";
    case ELOOP: return "Previše simboličkih veza";
    case EAGAIN: return "Datoteka je privremeno nedostupna";
  }
  return std::strerror(err);
}

Error makeError(ErrorCode code, std::string detail) {
  Error e;
  e.code = static_cast<int>(code);
  // An empty detail means the standard text, so makeError(ErrorCode::FileNotOpen) carries
  // errorText's wording. makeError(ErrorCode::None) gives an Error with a text that still does not
  // count as failed.
  e.text = detail.empty() ? std::string(errorText(code)) : std::move(detail);
  return e;
}

}  // namespace kdm
