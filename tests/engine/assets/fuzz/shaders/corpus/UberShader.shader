{"name": "Hidden/BrixShader/ImageEffect/UberShader", "passes": ["Compose"]}
