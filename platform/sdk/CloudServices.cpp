/*
 * Gives the dependency and fetch statuses a text form, spelled exactly as their enumerators, so
 * DependencyStatus::UnavailableMissing becomes "UnavailableMissing".
 */
#include "platform/sdk/CloudServices.h"

namespace lf {

std::string ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer. Leaving
  // out a default case lets the compiler warn when a new enumerator has no text here.
  return "?";
}

std::string ToString(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Pending:
      return "Pending";
  }
  return "?";
}

}  // namespace lf
