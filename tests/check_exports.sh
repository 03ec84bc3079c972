#!/usr/bin/env bash
# Checks the dynamic symbols of the modules: each exports exactly its entry
# points among the functions it defines, and vacplan and conthist need the
# libraries they import from.
set -u
bin=$1
status=0

expect_exports() {
  local lib=$1; shift
  local want actual
  want=$(printf '%s\n' "$@" | sort)
  actual=$(nm -D --defined-only "$bin/$lib" | awk '$2 == "T" { print $3 }' | sort)
  if [ "$actual" != "$want" ]; then
    echo "$lib exports:"; echo "$actual"; echo "expected:"; echo "$want"
    status=1
  fi
}

expect_exports libvacplan.so CreateVacplanForm
expect_exports liborgs.so ChangeOrg CreateOrgsForm
expect_exports libconthist.so HisModule
expect_exports libprint.so PrintDoc
expect_exports libdocuments.so CreateDocVacplan CreateUvedomOtpusk
expect_exports libstaffcard.so CreateAgent

needed=$(readelf -d "$bin/libvacplan.so" | awk '/NEEDED/ { print $5 }')
for lib in liborgs.so libprint.so libdocuments.so libstaffcard.so; do
  if ! grep -q "\[$lib\]" <<<"$needed"; then
    echo "libvacplan.so does not need $lib"; status=1
  fi
done
if ! readelf -d "$bin/libconthist.so" | grep -q '\[libprint.so\]'; then
  echo "libconthist.so does not need libprint.so"; status=1
fi
exit $status
