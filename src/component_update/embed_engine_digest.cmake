# Writes the generated source holding the SHA-256 of the built engine.
file(SHA256 "${ENGINE}" digest)
file(WRITE "${OUT}" "#include \"engine_link/engine_settings.hpp\"\nnamespace kovra::sidecar { const char* const kEmbeddedEngineSha256 = \"${digest}\"; }\n")
