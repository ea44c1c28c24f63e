{"name": "Hidden/BrixShader/ImageEffect/Bloom", "passes": ["Prefilter", "Downsample", "Upsample", "ColorBlurH", "ColorBlurV"]}
