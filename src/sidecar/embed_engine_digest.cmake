# Writes the generated source holding the SHA-256 of the built engine.
file(SHA256 "${ENGINE}" digest)
file(WRITE "${OUT}" "#include \"sidecar/engine_settings.hpp\"\nnamespace kovra::sidecar { const char* const kEmbeddedEngineSha256 = \"${digest}\"; }\n")
